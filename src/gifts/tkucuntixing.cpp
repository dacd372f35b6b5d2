#include "gifts/tkucuntixing.h"

#include "app/settings.h"
#include "db/numtext.h"
#include "kit/failurelog.h"
#include "kit/gridexport.h"

namespace gifts {

Tkucuntixing::Tkucuntixing(kit::Shell& shell, db::TDM1& dm, QString home)
    : kit::Form(shell, QStringLiteral("Tkucuntixing"), QStringLiteral("礼品库存警戒提醒"), Kind::Child),
      threshold(*this, QStringLiteral("threshold")),
      showAtStart(*this, QStringLiteral("showAtStart"), QStringLiteral("软件启动后自动显示")),
      listGroup(*this, QStringLiteral("listGroup"), QStringLiteral("低于库存警戒线的礼品列表")),
      lowStockGrid(*this, QStringLiteral("lowStockGrid"), dm.ADOQuery21),
      exportButton(*this, QStringLiteral("exportButton"), QStringLiteral("EXCEL")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      dm_(dm),
      home_(std::move(home)),
      footer_(lowStockGrid) {
    position = std::make_pair(250, 0);
    threshold.setKeyFilter(kit::KeyFilter::Numeric);
    layout()
        .box(kit::Box::Kind::Row)
        .text(QStringLiteral("库存礼品低于"))
        .add(threshold)
        .text(QStringLiteral("个后开始提醒"))
        .add(showAtStart)
        .stretch();
    listGroup.content().add(lowStockGrid);
    layout().add(listGroup);
    lowStockGrid.visibleRows = 12;
    layout().box(kit::Box::Kind::Row).stretch().add(exportButton).add(exitButton).stretch();

    onShow = [this] { show(); };
    onClose = [this] { saveSettings(); };
    // A threshold typed and Enter lists the gifts at once.
    threshold.onEnter = [this] { list(); };
    exportButton.onClick = [this] { kit::exportGrid(this->shell(), lowStockGrid, QStringLiteral("礼品库存警戒提醒")); };
    exitButton.onClick = [this] { close(); };
}

void Tkucuntixing::show() {
    const app::Settings settings(home_);
    showAtStart.setChecked(settings.readFlag(kAlertAtStartKey, true));
    threshold.setText(settings.readText(kThresholdKey, QStringLiteral("10")));
    list();
}

void Tkucuntixing::list() {
    const std::optional<double> level = db::parseNumber(threshold.text());
    if (!level) {
        dm_.ADOQuery21.close();
        shell().message(QStringLiteral("库存警戒数量“%1”不是有效的数字，请输入一个数字！").arg(threshold.text()),
                        QStringLiteral("提示"), kit::Icon::Warning);
        threshold.setFocus();
        threshold.selectAll();
        return;
    }
    // Equal counts as low: at ten left the alert already shows the gift.
    dm_.ADOQuery21.openWith(QStringLiteral("select * from 礼品 where 数量<=? order by 礼品名称, 单位"), {*level});
}

void Tkucuntixing::saveSettings() {
    QString reason;
    // A failure to write is not shown: the window closes as asked, and the
    // reason goes to the log.
    // A threshold that is no number is not kept: the next opening shows the
    // last good one.
    std::vector<std::pair<QString, QString>> values = {
        {kAlertAtStartKey, showAtStart.checked() ? QStringLiteral("1") : QStringLiteral("0")}};
    if (db::parseNumber(threshold.text())) values.push_back({kThresholdKey, threshold.text()});
    if (!app::Settings(home_).write(values, &reason))
        kit::logFailure(QStringLiteral("保存设置 %1").arg(kThresholdKey), reason);
}

} // namespace gifts
