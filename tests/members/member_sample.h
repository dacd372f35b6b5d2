#pragma once
// Members whose every field is filled the hard ways (leading zeros, eighteen
// digits, rare characters, line breaks, formula-like and quoted names,
// blocked cards), for the export and import round trip. Shared by the test
// and the benchmark of the round trip.

#include "db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace member_sample {

// The member columns compared after the round trip, every one of the table.
inline const QString kColumns = QStringLiteral(
    "会员卡号, 卡类别, 会员姓名, 性别, 身份证号, 生日类型, 生日, 会员生日, 积分, 地址, 固定电话, 手机, 起用日期, "
    "照片, 口头挂失标志");

inline void addMembers(db::Connection& conn, int count) {
    db::Transaction tx(conn);
    for (int i = 0; i < count; ++i) {
        const QDate birthday(1950 + i % 50, i % 12 + 1, i % 28 + 1);
        QString name = QStringLiteral("会员%1").arg(i);
        if (i % 7 == 3) name = QStringLiteral("𠀀%1").arg(i);
        if (i % 11 == 5) name = QStringLiteral("=1+%1").arg(i);
        if (i % 13 == 6) name = QStringLiteral("'欧阳%1").arg(i);
        const QStringList categories = {QStringLiteral("金卡"), QStringLiteral("银卡"), QStringLiteral("普通卡")};
        const QStringList birthdayTypes = {QStringLiteral("公历"), QStringLiteral("农历"), QStringLiteral("无")};
        conn.exec(QStringLiteral("insert into 会员卡信息 (%1) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)").arg(kColumns),
                  {QStringLiteral("%1").arg(i, 7, 10, QLatin1Char('0')), categories[i % 3], name,
                   i % 2 ? QStringLiteral("男") : QStringLiteral("女"),
                   QStringLiteral("11010119%1").arg(i, 9, 10, QLatin1Char('0')) + (i % 4 ? QStringLiteral("1")
                                                                                       : QStringLiteral("X")),
                   birthdayTypes[i % 3], birthday.toString(Qt::ISODate),
                   QStringLiteral("%1-%2").arg(birthday.month()).arg(birthday.day()), (i % 1000) + (i % 2) * 0.5,
                   i % 5 ? db::Value(QStringLiteral("北京市海淀区\n中关村大街%1号").arg(i)) : db::Value(),
                   QStringLiteral("010-6%1").arg(i, 7, 10, QLatin1Char('0')),
                   QStringLiteral("138%1").arg(i, 8, 10, QLatin1Char('0')),
                   QDate(2020, 1, 1).addDays(i % 1500).toString(Qt::ISODate),
                   i % 9 ? db::Value() : db::Value(QStringLiteral("/home/店员/照片/%1.jpg").arg(i)),
                   i % 10 == 0});
    }
    tx.commit();
}

// Every member with every column, one line each, in card order.
inline QStringList allMembers(db::Connection& conn) {
    const db::Result r = conn.select(QStringLiteral("select %1 from 会员卡信息 order by 会员卡号").arg(kColumns));
    QStringList lines;
    for (qsizetype row = 0; row < r.rowCount(); ++row) {
        QStringList cells;
        for (int c = 0; c < r.columnCount(); ++c) cells << r.text(row, c);
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

} // namespace member_sample
