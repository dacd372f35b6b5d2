#include "reports/tshengri.h"

#include "app/settings.h"
#include "kit/failurelog.h"
#include "kit/gridexport.h"
#include "reports/birthdaykeys.h"
#include "reports/datecn.h"

namespace reports {

namespace {

const QString kShowAtStartKey = QStringLiteral("提醒");

// "?,?,?" for n values.
QString placeholders(qsizetype n) {
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

Tshengri::Tshengri(kit::Shell& shell, db::TDM1& dm, QString home, Today today)
    : kit::Form(shell, QStringLiteral("Tshengri"), QStringLiteral("会员生日提醒"), Kind::Child),
      pages(*this, QStringLiteral("pages")),
      solarToday(*this, QStringLiteral("solarToday")),
      lunarToday(*this, QStringLiteral("lunarToday")),
      todayButton(*this, QStringLiteral("todayButton"), QStringLiteral("当天（）默认")),
      threeDaysButton(*this, QStringLiteral("threeDaysButton"), QStringLiteral("三日")),
      fiveDaysButton(*this, QStringLiteral("fiveDaysButton"), QStringLiteral("五日")),
      exportBirthdaysButton(*this, QStringLiteral("exportBirthdaysButton"), QStringLiteral("EXCEL")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      showAtStart(*this, QStringLiteral("showAtStart"), QStringLiteral("软件启动后自动显示")),
      birthdayGrid(*this, QStringLiteral("birthdayGrid"), dm.ADOQuery3),
      monthsChoice(*this, QStringLiteral("monthsChoice")),
      churnGrid(*this, QStringLiteral("churnGrid"), dm.ADOQuery24),
      exportChurnButton(*this, QStringLiteral("exportChurnButton"), QStringLiteral("EXCEL")),
      dm_(dm),
      home_(std::move(home)),
      today_(std::move(today)) {
    position = std::make_pair(150, 0);
    minimizeButton = true;

    const kit::Style dateStyle{.color = QStringLiteral("blue"), .bold = true};
    solarToday.setStyle(dateStyle);
    lunarToday.setStyle(dateStyle);

    layout().add(pages);
    kit::Box& birthdays = pages.addPage(QStringLiteral("会员生日提醒"));
    birthdays.box(kit::Box::Kind::Row)
        .text(QStringLiteral("今日公历日期："))
        .add(solarToday)
        .text(QStringLiteral("今日农历日期："))
        .add(lunarToday)
        .stretch()
        .add(showAtStart);
    birthdays.box(kit::Box::Kind::Row)
        .add(todayButton)
        .add(threeDaysButton)
        .add(fiveDaysButton)
        .add(exportBirthdaysButton)
        .add(exitButton)
        .stretch();
    birthdays.add(birthdayGrid);

    kit::Box& churn = pages.addPage(QStringLiteral("客户流失提醒"));
    churn.box(kit::Box::Kind::Row)
        .text(QStringLiteral("超过"))
        .add(monthsChoice)
        .text(QStringLiteral("个月未在本店消费的会员列表"))
        .stretch()
        .add(exportChurnButton);
    churn.add(churnGrid);

    std::vector<kit::DataGrid::Column> columns;
    for (const char* field : {"会员卡号", "会员姓名", "生日类型", "会员生日", "积分", "固定电话", "手机"})
        columns.push_back({QString::fromUtf8(field)});
    birthdayGrid.setColumns(std::move(columns));
    birthdayGrid.titleClick = kit::DataGrid::TitleClick::MarkOnly; // the rows keep the database's order

    churnGrid.setColumns({{QStringLiteral("会员卡号")},
                          {QStringLiteral("会员姓名")},
                          {QStringLiteral("最大日期"), QStringLiteral("上次消费日期")}});
    churnGrid.rowSelect = true;
    churnGrid.titleClick = kit::DataGrid::TitleClick::MarkOnly;

    onShow = [this] {
        // Reading the setting into the box is not a choice to write back.
        settingUp_ = true;
        showAtStart.setChecked(app::Settings(home_).readFlag(kShowAtStartKey, true));
        settingUp_ = false;
        const QDate today = today_();
        solarToday.setText(solarDayKey(today));
        lunarToday.setText(DateCn::LunarDateText(today));
        listBirthdays(1);
        QStringList months;
        for (int n = 1; n <= 12; ++n) months << QString::number(n);
        monthsChoice.setItems(months);
        monthsChoice.setItemIndex(5); // 6
        listChurn(6);
        pages.setCurrentIndex(0);
    };
    todayButton.onClick = [this] { listBirthdays(1); };
    threeDaysButton.onClick = [this] { listBirthdays(3); };
    fiveDaysButton.onClick = [this] { listBirthdays(5); };
    exportBirthdaysButton.onClick = [this] {
        kit::exportGrid(this->shell(), birthdayGrid, QStringLiteral("会员生日提醒"));
    };
    exitButton.onClick = [this] { close(); };
    // The choice is kept as soon as it is made, and again on closing, so that
    // ending the program with the window open keeps it too.
    showAtStart.onClick = [this] {
        if (!settingUp_) saveShowAtStart();
    };
    onClose = [this] { saveShowAtStart(); };
    // A number takes effect when it is chosen from the list, or typed and
    // followed by Enter.
    monthsChoice.onSelect = [this] { listChurn(monthsChoice.itemIndex() + 1); };
    monthsChoice.onEnter = [this] { applyTypedMonths(); };
    exportChurnButton.onClick = [this] { kit::exportGrid(this->shell(), churnGrid, QStringLiteral("客户流失提醒")); };
}

void Tshengri::listBirthdays(int days) {
    // Each day of the window is converted by itself, so a window across the
    // end of a month or a year, solar or lunar, needs nothing special. Both
    // conditions are served by the index on 会员生日.
    const BirthdayKeys keys = birthdayKeys(today_(), days);
    QString sql = QStringLiteral("select * from 会员卡信息 where ((生日类型='公历') and (会员生日 in (%1)))")
                      .arg(placeholders(keys.solar.size()));
    db::Params params;
    for (const QString& k : keys.solar) params.push_back(k);
    // After the lunar table's last year there is no lunar key to look for.
    if (!keys.lunar.isEmpty()) {
        sql += QStringLiteral(" or ((生日类型='农历') and (会员生日 in (%1)))").arg(placeholders(keys.lunar.size()));
        for (const QString& k : keys.lunar) params.push_back(k);
    }
    dm_.ADOQuery3.openWith(sql, params);
}

void Tshengri::applyTypedMonths() {
    const int index = int(monthsChoice.items().indexOf(monthsChoice.text().trimmed()));
    if (index < 0) {
        shell().message(QStringLiteral("请输入1到12之间的月数！"), QStringLiteral("提示"), kit::Icon::Error);
        monthsChoice.selectAll();
        return;
    }
    monthsChoice.setItemIndex(index);
    listChurn(index + 1);
}

void Tshengri::listChurn(int months) {
    // Strictly before the cut-off: a purchase on that very day is recent
    // enough. Members without any purchase are not listed. A card is one
    // member whatever names its purchases were made under (a member renamed
    // since is no second, lapsed member); the name shown is that of the
    // last purchase.
    dm_.ADOQuery24.openWith(
        QStringLiteral("select 最大日期, 会员卡号, (select min(c.会员姓名) from 消费记录 c where c.会员卡号=末次消费.会员卡号 "
                       "and c.日期=末次消费.最大日期) as 会员姓名 from (select max(日期) as 最大日期, 会员卡号 "
                       "from 消费记录 group by 会员卡号) as 末次消费 where 最大日期<?"),
        {churnCutOff(today_(), months)});
}

void Tshengri::saveShowAtStart() {
    QString reason;
    // A failure to write is not shown: the window closes as asked, and the
    // reason goes to the log.
    if (!app::Settings(home_).write(
            {{kShowAtStartKey, showAtStart.checked() ? QStringLiteral("1") : QStringLiteral("0")}}, &reason))
        kit::logFailure(QStringLiteral("保存设置 %1").arg(kShowAtStartKey), reason);
}

} // namespace reports
