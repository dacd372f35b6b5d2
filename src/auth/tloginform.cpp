/*
 * Runs the login. On each show, the combo box is filled with every operator number, and the
 * matching stored password hashes are kept in passwords_ at the same indexes; the first number is
 * then preselected. Typing or choosing a number shows that operator's name. login checks the
 * selected index and compares the typed password with the hash at that index. On success it
 * records the login in the main window, reads the 27 flags and gates the main window, then closes
 * with Ok. runLogin converts passwords still stored as typed before the dialog is built.
 */
#include "auth/tloginform.h"

#include "auth/password.h"
#include "auth/passwordconversion.h"
#include "auth/permissions.h"
#include "kit/failurelog.h"
#include "kit/shell.h"

namespace auth {

namespace {
const QString kCaption = QStringLiteral("提示");
}

Tloginform::Tloginform(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main)
    : kit::Form(shell, QStringLiteral("Tloginform"), QStringLiteral("系统登陆"), Kind::Dialog),
      loginGroup(*this, QStringLiteral("loginGroup"), QString(), kit::Box::Kind::Fields),
      cbusername(*this, QStringLiteral("cbusername")),
      edtname(*this, QStringLiteral("edtname")),
      edtpassword(*this, QStringLiteral("edtpassword")),
      initialPasswordNote(*this, QStringLiteral("initialPasswordNote"), QStringLiteral("系统管理员初始密码为 空")),
      btnlogin(*this, QStringLiteral("btnlogin"), QStringLiteral("登陆")),
      btnexit(*this, QStringLiteral("btnexit"), QStringLiteral("退出")),
      dm_(dm),
      main_(main) {
    loginGroup.content()
        .add(cbusername, QStringLiteral("操作员编号"))
        .add(edtname, QStringLiteral("操作员姓名"))
        .add(edtpassword, QStringLiteral("操作员密码"))
        .add(initialPasswordNote);
    layout().add(loginGroup);
    layout().box(kit::Box::Kind::Row).stretch().add(btnlogin).add(btnexit).stretch();
    // The name is only displayed; it is filled from the table whenever the number changes.
    edtname.setReadOnly(true);
    edtpassword.setMasked(true);
    initialPasswordNote.setStyle({.color = QStringLiteral("blue")});

    onShow = [this] {
        loadOperators();
        // The first operator is preselected. An empty table leaves index -1, which login refuses.
        cbusername.setItemIndex(cbusername.items().isEmpty() ? -1 : 0);
        edtpassword.clear();
        cbusername.setFocus();
        edtname.clear();
        showName();
    };
    // A typed number is checked when Enter or Tab leaves the box; a number
    // chosen from the list goes straight on to the password.
    cbusername.onChange = [this] { showName(); };
    cbusername.onSelect = [this] { edtpassword.setFocus(); };
    cbusername.onEnter = [this] { edtpassword.setFocus(); };
    // onExit also fires when focus moves to the exit button; comboExit tells the cases apart by
    // where the focus is going.
    cbusername.onExit = [this] { comboExit(); };
    edtpassword.onEnter = [this] { login(); };
    btnlogin.onClick = [this] { login(); };
    btnexit.onClick = [this] {
        modalResult = kit::ModalResult::Cancel;
        close();
    };
}

void Tloginform::loadOperators() {
    QStringList numbers;
    // The hashes are cleared together with the numbers, so the two lists stay aligned by index.
    passwords_.clear();
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select * from 操作员"));
    for (q.first(); !q.eof(); q.next()) {
        numbers << q.fieldByName(QStringLiteral("操作员")).asString();
        passwords_ << q.fieldByName(QStringLiteral("密码")).asString();
    }
    q.close();
    cbusername.setItems(numbers);
}

void Tloginform::showName() {
    db::Query& q = dm_.ADOall;
    // This runs on every change of the box's text, each keystroke included, and looks up the text
    // exactly as it stands.
    q.openWith(QStringLiteral("select * from 操作员 where 操作员=?"), {cbusername.text()});
    edtname.setText(q.fieldByName(QStringLiteral("姓名")).asString());
}

void Tloginform::comboExit() {
    const QStringList& items = cbusername.items();
    for (int i = 0; i < items.size(); ++i) {
        // The comparison ignores case. For example, typing a01 selects a listed A01, and the box
        // then shows A01.
        if (items[i].compare(cbusername.text(), Qt::CaseInsensitive) == 0) {
            cbusername.setItemIndex(i);
            showName(); // the number as listed, whatever case was typed
            // Tab lands on the name, which is only shown: the password is next.
            if (focusDestination() == &edtname) edtpassword.setFocus();
            return;
        }
    }
    // Leaving by Enter or Tab checks the number; the exit button does not.
    if (focusDestination() == &edtpassword || focusDestination() == &edtname) {
        shell().message(QStringLiteral("不存在的用户！"), kCaption, kit::Icon::Error);
        cbusername.setFocus();
        cbusername.selectAll();
    }
}

void Tloginform::login() {
    // The index, not the typed text, picks the stored hash. An index of -1 means no listed number
    // is selected.
    const int index = cbusername.itemIndex();
    if (index < 0) {
        shell().message(QStringLiteral("不存在的用户！"), kCaption, kit::Icon::Error);
        cbusername.setFocus();
        cbusername.selectAll();
        return;
    }
    // QList::value gives an empty string for an index outside the list, so an out-of-range index
    // never reads past the hashes.
    if (!loginPasswordMatches(edtpassword.text(), passwords_.value(index))) {
        ++failedAttempts_;
        // The count runs for the dialog's whole life. Wrong passwords 1 to 4 only clear the edit.
        // The fifth (count 5) closes the dialog with Cancel, which runLogin reports as no login.
        if (failedAttempts_ > 4) {
            shell().message(QStringLiteral("密码错误超过五次，软件将被关闭！"), kCaption, kit::Icon::Error);
            modalResult = kit::ModalResult::Cancel;
            close();
        } else {
            shell().message(QStringLiteral("密码错误，请重新输入！"), kCaption, kit::Icon::Error);
            edtpassword.clear();
        }
        return;
    }
    // The password is kept as typed; the screen lock later compares against this text.
    main_.currentLogin = {cbusername.text(), edtpassword.text()};
    main_.operatorPane.setText(QStringLiteral("当前用户为:") + cbusername.text());

    // All flags start false. If the operator's row is missing by now, every gated item stays
    // disabled.
    Flags flags{};
    db::Query& q = dm_.ADOall;
    q.openWith(QStringLiteral("select * from 操作员 where 操作员=?"), {cbusername.text()});
    // Columns "1" to "27" fill flags[0] to flags[26].
    if (q.recordCount() > 0)
        for (int i = 0; i < kFlagCount; ++i) flags[i] = q.fieldByName(QString::number(i + 1)).asBoolean();
    q.close();
    gateMainWindow(main_, flags);

    modalResult = kit::ModalResult::Ok;
    close();
}

bool runLogin(kit::Shell& shell, db::TDM1& dm, app::TMAIN& main) {
    // The login compares hashes only: passwords still stored as typed are
    // converted first. A database that refuses the writes ends the start.
    try {
        // The conversion runs before the dialog reads any hashes. If it fails, the reason is
        // logged and shown, and false ends the start with no login.
        convertStoredPasswords(dm.ADOConnection1);
    } catch (const std::exception& e) {
        const QString text = kit::failureText(e);
        kit::logFailure(QStringLiteral("转换操作员密码"), text);
        shell.message(text, QStringLiteral("错误"), kit::Icon::Error);
        return false;
    }
    Tloginform dialog(shell, dm, main);
    // Only a successful login closes the dialog with Ok. The exit button and the fifth wrong
    // password both close it with Cancel.
    return shell.showModal(dialog) == kit::ModalResult::Ok;
}

} // namespace auth
