#pragma once
// The add screen "新增操作人员": a child window that stores a new operator
// with a hashed password and the ticked permissions, then empties itself
// for the next one.

#include "auth/operatorform.h"

namespace auth {

class Txinzengcaozuorenyuan : public OperatorForm {
public:
    Txinzengcaozuorenyuan(kit::Shell& shell, db::TDM1& dm);

private:
    void reset();
    void save();
    bool numberExists(const QString& number);
};

} // namespace auth
