#pragma once
// The modify dialog "修改操作人员": made once for the run and shown by the
// operator list for one operator at a time. The number cannot change. The
// password edits start empty, and empty means "keep the password": the
// stored value is a hash, which nothing can show.

#include "auth/operatorform.h"

namespace auth {

class Txiugaicaozuoyuan : public OperatorForm {
public:
    Txiugaicaozuoyuan(kit::Shell& shell, db::TDM1& dm);

    kit::Label passwordNote; // says that empty password edits keep the password

    // Shows the dialog modally for the operator with this number.
    kit::ModalResult showFor(const QString& number);

private:
    void fill();
    void save();

    QString handedOver_; // the number the list gave
};

} // namespace auth
