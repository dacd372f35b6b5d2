#pragma once
// The data module: the one connection and the shared named queries.

#include "db/connection.h"
#include "db/query.h"

#include <QString>
#include <functional>
#include <vector>

namespace db {

class TDM1 {
public:
    TDM1();
    TDM1(const TDM1&) = delete;
    TDM1& operator=(const TDM1&) = delete;

    // Closes the connection and opens the database of the home folder with
    // the built-in key. Throws db::Error. An older database gains the indexes
    // added since it was made; building them over years of rows takes
    // seconds, so the caller may wrap that work (to show progress).
    using IndexWork = std::function<void(const std::function<void()>& build)>;
    void openDatabase(const QString& home, const IndexWork& aroundIndexBuild = {});

    Connection ADOConnection1;
    Query ADOall;
    Query ADO123;
    Query ADOQuery3;
    Query ADOQuery4;
    Query ADOQuery5;
    Query ADOQuery7;
    Query ADOQuery8;
    Query ADOQuery9;
    Query ADOQuery10;
    Query ADOQuery12;
    Query ADOQuery13;
    Query ADOQuery14;
    Query ADOQuery15;
    Query ADOQuery16;
    Query ADOQuery17;
    Query ADOQuery18;
    Query ADOQuery19;
    Query ADOQuery20;
    Query ADOQuery21;
    Query ADOQuery22;
    Query ADOQuery23;
    Query ADOQuery24;

    // The member search of the card lookups, on ADOQuery7: card number, name
    // and identity number of the members whose column (named by the
    // program, never typed) contains the text, read in windows of rowids.
    void searchMembers(const QString& column, const QString& text);
    // The card number of the search result's current row; empty when the
    // search found nothing.
    QString pickedMember() const;

    // Every query, in declaration order; nullptr for an unknown name.
    const std::vector<Query*>& queries() const { return queries_; }
    Query* queryByName(const QString& name) const;

private:
    std::vector<Query*> queries_;
};

} // namespace db
