#pragma once
// In the tests of one part of the program, the screens another part provides
// are stood in for by empty windows with their caption: the tests see which
// window a menu item or a button opened without building that part.

#include "app/tmain.h"
#include "kit/form.h"

#include <initializer_list>
#include <memory>

namespace testing_support {

// Its class name is the kind it stands in for.
class StandInWindow : public kit::Form {
public:
    StandInWindow(kit::Shell& shell, const QString& kind, const QString& caption)
        : kit::Form(shell, kind, caption, Kind::Child) {}
};

// Registers a stand-in for each kind of window.
inline void registerStandIns(app::TMAIN& main, std::initializer_list<const char*> kinds) {
    for (const char* kind : kinds) {
        const QString name = QString::fromUtf8(kind);
        main.registerWindow(name, [&main, name](const QString& caption) {
            return std::make_unique<StandInWindow>(main.shell(), name, caption);
        });
    }
}

} // namespace testing_support
