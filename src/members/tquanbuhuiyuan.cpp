/*
 * Lists members from 会员卡信息 through the shared ADOQuery5, filtered by up to three conditions: issue
 * date range, points range and category. Each condition is switched off by its own 显示全部 box. reset
 * runs on each showing before the first query; it fills the category choice and ticks every box,
 * so the first list is unfiltered. runQuery checks the fields of the conditions in use, then joins
 * them with and into a where clause whose ? markers are bound in order from params. Export writes
 * whatever the grid shows.
 */
#include "members/tquanbuhuiyuan.h"

#include "db/numtext.h"
#include "kit/gridexport.h"
#include "kit/shell.h"
#include "members/categoryform.h"

#include <optional>

namespace members {

Tquanbuhuiyuan::Tquanbuhuiyuan(kit::Shell& shell, db::TDM1& dm)
    : kit::Form(shell, QStringLiteral("Tquanbuhuiyuan"), QStringLiteral("全部会员信息"), Kind::Child),
      dateGroup(*this, QStringLiteral("dateGroup"), QStringLiteral("起用日期"), kit::Box::Kind::Column),
      dateFrom(*this, QStringLiteral("dateFrom")),
      dateTo(*this, QStringLiteral("dateTo")),
      showAllDates(*this, QStringLiteral("showAllDates"), QStringLiteral("显示全部起用日期")),
      conditionsGroup(*this, QStringLiteral("conditionsGroup"), QStringLiteral("其他条件"), kit::Box::Kind::Column),
      pointsFrom(*this, QStringLiteral("pointsFrom")),
      pointsTo(*this, QStringLiteral("pointsTo")),
      showAllPoints(*this, QStringLiteral("showAllPoints"), QStringLiteral("显示全部积分")),
      categoryChoice(*this, QStringLiteral("categoryChoice")),
      showAllCategories(*this, QStringLiteral("showAllCategories"), QStringLiteral("显示全部卡类别")),
      searchButton(*this, QStringLiteral("searchButton"), QStringLiteral("开始查询")),
      exportButton(*this, QStringLiteral("exportButton"), QStringLiteral("EXCEL")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")),
      listGroup(*this, QStringLiteral("listGroup"), QStringLiteral("会员列表")),
      memberGrid(*this, QStringLiteral("memberGrid"), dm.ADOQuery5),
      dm_(dm),
      memberGrid_(memberGrid, QStringLiteral("口头挂失")) {
    position = std::make_pair(0, 0);
    minimizeButton = true;

    kit::Box& top = layout().box(kit::Box::Kind::Row);
    top.add(dateGroup);
    dateGroup.content()
        .box(kit::Box::Kind::Row)
        .text(QStringLiteral("日期从"))
        .add(dateFrom)
        .text(QStringLiteral("到"))
        .add(dateTo);
    dateGroup.content().add(showAllDates);
    top.add(conditionsGroup);
    // The two conditions on the left, their "all" boxes lined up on the right.
    kit::Box& conditions = conditionsGroup.content().box(kit::Box::Kind::Row);
    kit::Box& fields = conditions.box(kit::Box::Kind::Column);
    fields.box(kit::Box::Kind::Row)
        .add(pointsFrom)
        .text(QStringLiteral("≤"))
        .text(QStringLiteral("积分"))
        .text(QStringLiteral("≤"))
        .add(pointsTo);
    fields.box(kit::Box::Kind::Row)
        .text(QStringLiteral("卡类别"))
        .text(QStringLiteral("="))
        .add(categoryChoice)
        .stretch();
    conditions.box(kit::Box::Kind::Column).add(showAllPoints).add(showAllCategories);
    top.box(kit::Box::Kind::Column).add(searchButton).add(exportButton).add(exitButton);
    top.stretch();
    layout().add(listGroup);
    listGroup.content().add(memberGrid);
    memberGrid.visibleRows = 20;

    pointsFrom.setKeyFilter(kit::KeyFilter::Numeric);
    pointsTo.setKeyFilter(kit::KeyFilter::Numeric);

    onShow = [this] {
        reset();
        runQuery();
    };
    searchButton.onClick = [this] { runQuery(); };
    exportButton.onClick = [this] { kit::exportGrid(this->shell(), memberGrid, QStringLiteral("会员信息")); };
    exitButton.onClick = [this] { close(); };
}

void Tquanbuhuiyuan::reset() {
    const QStringList names =
        db::readColumn(dm_.ADOall, QStringLiteral("select * from 卡类别"), QStringLiteral("卡类别"));
    categoryChoice.setItems(names);
    // With no categories the choice is emptied, so runQuery later refuses a category condition.
    if (names.isEmpty())
        categoryChoice.setText(QString());
    else
        categoryChoice.setItemIndex(0);

    pointsFrom.clear();
    pointsTo.clear();
    // Both dates start at today; they matter only once 显示全部起用日期 is unticked.
    dateFrom.setDate(QDate::currentDate());
    dateTo.setDate(QDate::currentDate());
    for (kit::CheckBox* c : {&showAllDates, &showAllPoints, &showAllCategories}) c->setChecked(true);
}

void Tquanbuhuiyuan::runQuery() {
    const bool allDates = showAllDates.checked();
    const bool allPoints = showAllPoints.checked();
    const bool allCategories = showAllCategories.checked();

    // from and to are set only when the points condition is used, and they are read only under the
    // same test.
    std::optional<double> from, to;
    if (!allPoints) {
        // Both ends must be given: there is no open-ended points range.
        if (pointsFrom.text().isEmpty() || pointsTo.text().isEmpty()) {
            pointsFrom.setFocus();
            shell().message(QStringLiteral("请填写积分条件！"), kNoticeCaption, kit::Icon::Error);
            return;
        }
        // The key filter lets several decimal points through.
        for (auto [field, value] : {std::pair{&pointsFrom, &from}, std::pair{&pointsTo, &to}}) {
            *value = db::parseNumber(field->text());
            if (!*value) {
                field->setFocus();
                shell().message(notANumberMessage(QStringLiteral("积分条件"), field->text()), kNoticeCaption,
                                kit::Icon::Error);
                field->selectAll();
                return;
            }
        }
    }
    // A category condition needs a chosen name.
    if (!allCategories && categoryChoice.text().isEmpty()) {
        categoryChoice.setFocus();
        shell().message(QStringLiteral("请填写卡类别条件！"), kNoticeCaption, kit::Icon::Error);
        return;
    }

    // Both ends of each range are included; a member without points never
    // meets a points condition.
    QStringList conditions;
    // Each push_back must follow the order of its ? markers: category first, then the points
    // bounds, then the dates. Example: with only points 100 to 500 in use, the clause is where
    // (积分>=?) and (积分<=?) with params 100 and 500.
    db::Params params;
    if (!allCategories) {
        conditions << QStringLiteral("(卡类别 =?)");
        params.push_back(categoryChoice.text());
    }
    if (!allPoints) {
        conditions << QStringLiteral("(积分>=?) and (积分<=?)");
        params.push_back(*from);
        params.push_back(*to);
    }
    if (!allDates) {
        // between includes both dates; a from date after the to date matches no member.
        conditions << QStringLiteral("(起用日期 between ? and ?)");
        params.push_back(dateFrom.date());
        params.push_back(dateTo.date());
    }
    QString sql = QStringLiteral("select * from 会员卡信息");
    // With every box ticked there is no where clause, and every member is listed.
    if (!conditions.isEmpty()) sql += QStringLiteral(" where ") + conditions.join(QStringLiteral(" and "));
    dm_.ADOQuery5.openWith(sql, params);
}

} // namespace members
