#pragma once
// The history clearing screen: deletes the history rows dated before a
// chosen day, in one transaction, after keeping the database in backup/.

#include "db/connection.h"
#include "kit/controls.h"
#include "kit/form.h"

namespace app {

class Tzhengli : public kit::Form {
public:
    Tzhengli(kit::Shell& shell, db::Connection& conn, QString home);

    kit::Label warningLine; // 历史数据删除（请谨慎操作）
    kit::Label backupLine;  // 删除前必须做数据库备份！
    kit::DatePicker cutOff; // rows before this day go
    kit::Button okButton;   // 确定
    kit::Button exitButton; // 退出

    void clearHistory();

private:
    db::Connection& conn_;
    QString home_;
};

} // namespace app
