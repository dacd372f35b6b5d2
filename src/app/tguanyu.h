#pragma once
// The about box: the product title and version; any click closes it.

#include "kit/controls.h"
#include "kit/form.h"

namespace app {

class Tguanyu : public kit::Form {
public:
    Tguanyu(kit::Shell& shell, const QString& home);

    kit::PictureBox picture;
    kit::Label productTitle; // the product title
    kit::Label versionLine;  // the version line
};

} // namespace app
