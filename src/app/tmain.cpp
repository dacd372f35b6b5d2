/*
 * Builds the main frame window: menus from a caption table, toolbar buttons that point at menu
 * items, and the handlers behind them. Screens open by kind through a registry of factories filled
 * by registerWindow. wireActions binds items to openWindow with a kind and caption, so each kind
 * must be registered before its item is clicked. Closing goes through requestClose, which asks,
 * backs up and quits, unless endAtOnce has already marked the window as ended after a restore or
 * an initialisation.
 */
#include "app/tmain.h"

#include "app/maintenance.h"
#include "app/tguanyu.h"
#include "app/tzhengli.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace app {

// Puts a space between characters, so a four-character title becomes seven characters with three
// spaces; this is the title banner's text.
QString spacedTitle() {
    QStringList letters;
    for (QChar ch : kit::kProductTitle) letters << QString(ch);
    return letters.join(QLatin1Char(' '));
}

TMAIN::TMAIN(kit::Shell& shell, db::TDM1& dm, QString home)
    : kit::Form(shell, QStringLiteral("TMAIN"), kit::kProductTitle + kVersionText, Kind::Frame),
      background(*this, QStringLiteral("background")),
      shopNameBanner(*this, QStringLiteral("shopNameBanner")),
      titleBanner(*this, QStringLiteral("titleBanner"), spacedTitle()),
      operatorPane(*this, QStringLiteral("RzStatusPane1")),
      sloganPane(*this, QStringLiteral("RzMarqueeStatus1")),
      dm_(dm),
      home_(std::move(home)) {
    // Kept hidden until setBackground loads a picture; start-up checks this visibility to decide
    // whether to load the background again after creating a new installation.
    background.setVisible(false);
    buildMenus();
    buildToolbar();
    wireActions();
    // The reminder timers start when the window is shown, not at construction, so they fire over a
    // visible main window.
    onShow = [this] { startTimers(); };
}

void TMAIN::setShopName(const QString& name) {
    shopName = name;
    // The caption is the shop name, then the product title, then the version; an empty name leaves
    // just the title and version.
    setCaption(name + kit::kProductTitle + kVersionText);
    shopNameBanner.setText(name);
}

void TMAIN::setSlogan(const QString& text) {
    slogan = text;
    sloganPane.setText(text);
}

void TMAIN::setBackground(const QString& path) {
    backgroundPath = path;
    // Hiding first means a picture that fails to load leaves no earlier picture showing.
    background.setVisible(false);
    background.load(path); // stays hidden when the picture does not load
}

void TMAIN::buildMenus() {
    // These captions are the keys that buildToolbar, wireActions and startTimers pass to menuItem;
    // renaming one here means renaming it there as well, or the lookup returns nullptr.
    const std::vector<std::pair<QString, QStringList>> menus = {
        {QStringLiteral("系统设置"),
         {"操作人员及权限设置", "修改操作人员密码", "店铺名称及小票打印设置", "数据备份", "数据恢复", "积分手动清零",
          "历史数据清除", "数据初始化", "退出系统"}},
        {QStringLiteral("会员卡管理"),
         {"会员卡类别自动升级/积分规则设置", "会员卡类别设置", "新增修改会员信息", "会员查询", "全部会员信息",
          "会员卡口头挂失及取消", "会员卡正式挂失/换卡"}},
        {QStringLiteral("基本业务"), {"增加积分", "退/换货减积分", "积分兑换"}},
        {QStringLiteral("查询报表"),
         {"会员积分增减历史记录", "会员消费记录", "会员卡口头挂失历史记录", "会员卡正式挂失/换卡历史记录",
          "会员生日提醒", "经营统计图表"}},
        {QStringLiteral("礼品管理"),
         {"礼品入库", "礼品库存查询", "礼品入库历史记录", "礼品使用历史记录", "礼品库存警戒提醒"}},
        {QStringLiteral("系统帮助"), {"帮助", "关于"}},
    };
    for (const auto& [menu, items] : menus) {
        kit::MenuItem& m = menuBar.add(menu);
        for (const QString& item : items) m.add(item);
    }
}

void TMAIN::buildToolbar() {
    struct Entry {
        const char* caption;
        const char* menu;
        const char* item;
        bool gapAfter;
    };
    // 暂时离开 and 退出 point at no menu item; wireActions gives 退出 its action directly.
    const Entry entries[] = {
        {"刷卡消费/增加积分", "基本业务", "增加积分", true},
        {"退/换货减积分", "基本业务", "退/换货减积分", true},
        {"积分兑换", "基本业务", "积分兑换", true},
        {"会员管理", "会员卡管理", "新增修改会员信息", true},
        {"会员查询", "会员卡管理", "会员查询", true},
        {"口头挂失及取消", "会员卡管理", "会员卡口头挂失及取消", false},
        {"正式挂失/换卡", "会员卡管理", "会员卡正式挂失/换卡", false},
        {"生日提醒", "查询报表", "会员生日提醒", true},
        {"系统帮助", "系统帮助", "帮助", true},
        {"暂时离开", nullptr, nullptr, true},
        {"退出", nullptr, nullptr, false},
    };
    for (const Entry& e : entries) {
        // This relies on buildMenus having run first, which the constructor's order ensures.
        kit::MenuItem* item = e.menu ? menuItem(QString::fromUtf8(e.menu), QString::fromUtf8(e.item)) : nullptr;
        toolbar.push_back(std::make_unique<kit::ToolButton>(QString::fromUtf8(e.caption), item, e.gapAfter));
    }
}

void TMAIN::wireActions() {
    // Screens that open as child windows: menu item, caption, kind.
    const std::tuple<const char*, const char*, const char*> childItems[] = {
        {"操作人员及权限设置", "操作人员设置", "Tcaozuorenyuan"},
        {"修改操作人员密码", "修改操作人员密码", "Txiugaimima"},
        {"历史数据清除", "数据整理", "Tzhengli"},
        {"会员卡类别设置", "会员卡类别设置", "Tleibie"},
        {"新增修改会员信息", "新增/修改会员信息", "Txinhuiyuan"},
        {"会员查询", "会员查询", "Tjifenchaxun"},
        {"全部会员信息", "全部会员信息", "Tquanbuhuiyuan"},
        {"会员卡口头挂失及取消", "会员卡口头挂失及取消", "Tkoutou"},
        {"会员卡正式挂失/换卡", "会员卡正式挂失/换卡", "Tguashi"},
        {"增加积分", "购物或换货增加积分", "Tzengjiajifen"},
        {"退/换货减积分", "退换货减积分", "Ttuihuo"},
        {"积分兑换", "积分兑换", "Tduihuan"},
        {"会员积分增减历史记录", "会员积分增减历史记录", "Txiangxijilu"},
        {"会员消费记录", "查询会员消费记录", "Txiaofeijilu"},
        {"会员卡口头挂失历史记录", "会员卡口头挂失历史记录", "Tkoutoujilu"},
        {"会员卡正式挂失/换卡历史记录", "会员卡正式挂失/换卡历史记录", "Tguashilishi"},
        {"会员生日提醒", "会员生日提醒", "Tshengri"},
        {"经营统计图表", "经营统计图表", "Tjingyingtongji"},
        {"礼品库存警戒提醒", "礼品库存警戒提醒", "Tkucuntixing"},
    };
    for (const auto& [item, caption, kind] : childItems) {
        const QString windowCaption = QString::fromUtf8(caption);
        const QString windowKind = QString::fromUtf8(kind);
        // Every top menu is searched for the item text, and each match gets the handler, not only
        // the first.
        for (const auto& menu : menuBar.items())
            if (kit::MenuItem* it = menu->find(QString::fromUtf8(item)))
                it->onClick = [this, windowKind, windowCaption] { openWindow(windowKind, windowCaption); };
    }
    menuItem(QStringLiteral("系统设置"), QStringLiteral("数据备份"))->onClick = [this] {
        // Only while the held backup proposes no name is it replaced by a fresh one, using the
        // date-named default set at start-up and <home>/backup; later clicks reuse it.
        if (manualBackup.proposedName().isEmpty()) {
            manualBackup = ManualBackup(defaultBackupName);
            manualBackup.folder = QDir(home_).filePath(QStringLiteral("backup"));
        }
        manualBackup.run(shell(), dm_.ADOConnection1);
    };
    menuItem(QStringLiteral("系统设置"), QStringLiteral("数据恢复"))->onClick = [this] {
        // A replaced database ends the program through endAtOnce, skipping the exit question and
        // the automatic backup.
        if (restoreDatabase(*this, dm_.ADOConnection1, home_)) endAtOnce();
    };
    menuItem(QStringLiteral("系统设置"), QStringLiteral("积分手动清零"))->onClick = [this] {
        clearAllPoints(*this, dm_.ADOConnection1, home_);
    };
    menuItem(QStringLiteral("系统设置"), QStringLiteral("数据初始化"))->onClick = [this] {
        if (initialiseDatabase(*this, dm_.ADOConnection1, home_)) endAtOnce();
    };
    // Registration happens after the loop above without harm, because openWindow looks the kind up
    // only when an item is clicked; every other kind in the table needs its own registerWindow
    // call, or its click throws.
    registerWindow(QStringLiteral("Tzhengli"),
                   [this](const QString&) { return std::make_unique<Tzhengli>(shell(), dm_.ADOConnection1, home_); });
    menuItem(QStringLiteral("系统设置"), QStringLiteral("退出系统"))->onClick = [this] { requestClose(); };
    menuItem(QStringLiteral("系统帮助"), QStringLiteral("帮助"))->onClick = [this] { openHelp(); };
    menuItem(QStringLiteral("系统帮助"), QStringLiteral("关于"))->onClick = [this] {
        // A fresh about box is built on the stack for each click and lives only for the modal
        // show.
        Tguanyu about(shell(), home_);
        shell().showModal(about);
    };
    toolButton(QStringLiteral("退出"))->action = [this] { requestClose(); };
}

void TMAIN::registerWindow(const QString& kind, WindowFactory factory) { windowKinds_[kind] = std::move(factory); }

kit::Form& TMAIN::openWindow(const QString& kind, const QString& caption) {
    return shell().openChildWindow(caption, [&]() -> std::unique_ptr<kit::Form> {
        // The lookup runs inside the factory, so an unregistered kind throws from within
        // openChildWindow.
        auto it = windowKinds_.find(kind);
        if (it == windowKinds_.end())
            // Every subsystem registers its windows at start; a kind missing
            // here is a fault of the program, not of the operator.
            throw std::logic_error("no window registered for " + kind.toStdString());
        // The factory receives the caption, so one kind can be opened under different captions.
        return it->second(caption);
    });
}

void TMAIN::startTimers() {
    // Each reminder acts through its menu item, so it opens nothing for an
    // operator without the item's permission.
    shell().singleShot(100, [this] {
        // The flag comes from the 提醒 setting read at start-up; this fires 100 ms after showing,
        // ahead of the stock alert at 1000 ms.
        if (birthdayReminderAtStart) menuItem(QStringLiteral("查询报表"), QStringLiteral("会员生日提醒"))->click();
    });
    shell().singleShot(1000, [this] {
        // The flag comes from the 提醒1 setting, read at start-up.
        if (lowStockAlertAtStart) menuItem(QStringLiteral("礼品管理"), QStringLiteral("礼品库存警戒提醒"))->click();
    });
}

void TMAIN::endAtOnce() {
    // After a restore or an initialisation the database in use is not the
    // one the screens read: no question, no automatic backup.
    ended_ = true;
    // ended_ is set before closing, so requestClose, if reached again, returns true at once
    // without the question or the backup.
    close();
    shell().quit();
}

bool TMAIN::requestClose() {
    if (ended_) return true;
    // Answering Cancel keeps the program running and returns false.
    if (shell().message(QStringLiteral("确实要退出本系统吗？"), QStringLiteral("系统提示"), kit::Icon::Question,
                        kit::Buttons::OkCancel) != kit::Answer::Ok)
        return false;
    close(); // the window goes; what follows happens on the way out
    QString reason;
    // The day's backup runs after the window has closed; a failure is reported, but the program
    // still quits below.
    if (!automaticBackup(shell(), dm_.ADOConnection1, home_, QDate::currentDate(), &reason)) {
        shell().message(QStringLiteral("备份数据失败，请重试！\n原因：") + reason, QStringLiteral("错误"),
                        kit::Icon::Error);
    } else if (
        shell().message(
            QStringLiteral(
                "退出系统前软件已经自动进行数据备份！，备份文件名称为当前日期，备份文件存放地址为“%1”文件夹下。您还需要再次手动备份，以便保留备份文件副本吗？点击“确定”再次进行备份，点击“取消”不再次备份！")
                .arg(QDir::toNativeSeparators(QDir(home_).filePath(QStringLiteral("backup")))),
            QStringLiteral("提示"), kit::Icon::Question, kit::Buttons::OkCancel) == kit::Answer::Ok) {
        // Clicking the item reuses its handler, so the extra backup gets the same default name and
        // folder as a manual one.
        menuItem(QStringLiteral("系统设置"), QStringLiteral("数据备份"))->click();
    }
    shell().quit();
    return true;
}

void TMAIN::openHelp() {
    const QString path = QDir::toNativeSeparators(QDir(home_).filePath(QStringLiteral("help.html")));
    // The operator hears why no help comes up.
    if (!QFileInfo::exists(path)) {
        shell().message(QStringLiteral("找不到帮助文件“%1”。").arg(path), QStringLiteral("提示"), kit::Icon::Warning);
        return;
    }
    if (!shell().openWithDesktop(path))
        shell().message(
            QStringLiteral("无法打开帮助文件“%1”：系统中没有能打开网页的程序。\n请安装网页浏览器后再试。").arg(path),
            QStringLiteral("提示"), kit::Icon::Warning);
}

kit::MenuItem* TMAIN::menuItem(const QString& menu, const QString& item) const {
    kit::MenuItem* m = menuBar.find(menu);
    return m ? m->find(item) : nullptr;
}

kit::ToolButton* TMAIN::toolButton(const QString& caption) const {
    for (const auto& b : toolbar)
        if (b->caption() == caption) return b.get();
    return nullptr;
}

// Centres horizontally, while the vertical offset uses four times the banner's height. For
// example, if w=800, h=600, the width were 400 and the height 50, the result would be (200, 200).
TMAIN::Placement TMAIN::banner1At(int w, int h) { return {(w - kBannerWidth) / 2, (h - 4 * kBanner1Height) / 2}; }

// Centres the banner both ways; integer division drops an odd pixel, so w=801 with a width of 400
// gives x=200.
TMAIN::Placement TMAIN::banner2At(int w, int h) { return {(w - kBannerWidth) / 2, (h - kBanner2Height) / 2}; }

} // namespace app
