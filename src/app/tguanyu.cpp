/*
 * Builds the about box: the picture on the left, with the title and version in a column beside it.
 * Stretches above and below centre the two lines vertically, and a click on any part, or on the
 * form itself, closes the box.
 */
#include "app/tguanyu.h"

#include "app/home.h"

namespace app {

Tguanyu::Tguanyu(kit::Shell& shell, const QString& home)
    : kit::Form(shell, QStringLiteral("Tguanyu"), QStringLiteral("关于本系统"), Kind::Dialog),
      picture(*this, QStringLiteral("picture")),
      productTitle(*this, QStringLiteral("productTitle"), kit::kProductTitle),
      versionLine(*this, QStringLiteral("versionLine"), QStringLiteral("程序版本：7.8")) {
    kit::Box& row = layout().box(kit::Box::Kind::Row);
    row.add(picture);
    row.box(kit::Box::Kind::Column).stretch().add(productTitle).add(versionLine).stretch();
    productTitle.setStyle({.color = QStringLiteral("maroon"), .bold = true, .pointSize = 18});
    versionLine.setStyle({.color = QStringLiteral("blue")});
    // The picture is loaded each time the box is shown, from the same default background path that
    // start-up falls back to when no 背景 is set.
    onShow = [this, home] { picture.load(defaultBackgroundPath(home)); };
    auto closeBox = [this] { close(); };
    picture.onClick = closeBox;
    productTitle.onClick = closeBox;
    versionLine.onClick = closeBox;
    onClick = closeBox;
}

} // namespace app
