#include "app/placeholder.h"

namespace app {

Placeholder::Placeholder(kit::Shell& shell, const QString& caption, Kind kind)
    : kit::Form(shell, QStringLiteral("Placeholder"), caption, kind),
      notice(*this, QStringLiteral("notice"), QStringLiteral("此功能尚未开放，将在后续版本中提供。")),
      exitButton(*this, QStringLiteral("exitButton"), QStringLiteral("退出")) {
    layout().add(notice).box(kit::Box::Kind::Row).stretch().add(exitButton);
    exitButton.modalResult = kit::ModalResult::Cancel;
    exitButton.onClick = [this] {
        // Only a child window closes itself here; for any other kind, the button's Cancel modal
        // result is what ends it.
        if (this->kind() == Kind::Child) close();
    };
}

} // namespace app
