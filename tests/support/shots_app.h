#pragma once
// The start of a program that saves pictures of screens to look at by eye
// (not a test): offscreen unless told otherwise, the program's Chinese faces,
// a dark desktop theme when KORVANA_SHOTS_DARK is set, and the folder named on the command line (default /tmp/shots).

#include "dark_palette.h"
#include "kit/form.h"
#include "ui/fonts.h"
#include "ui/formwidget.h"

#include <QApplication>
#include <QDir>
#include <QSize>
#include <QString>
#include <QTest>
#include <cstdio>

namespace testing_support {

class ShotsApp {
public:
    ShotsApp(int& argc, char** argv)
        : app_(offscreenUnlessSet(argc), argv),
          folder_(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp/shots")) {
        ui::installFonts();
        useDarkPaletteIfAsked();
        QDir().mkpath(folder_);
    }
    const QString& folder() const { return folder_; }

    // Shows the form as the frame opens a child window (at least its form's
    // least size, and at least atLeast), saves its picture and says so.
    static bool shoot(kit::Form& form, const QString& path, QSize atLeast = {}) {
        ui::FormWidget view(form);
        view.setWindowTitle(form.caption());
        QSize size = view.sizeHint().expandedTo(atLeast);
        if (form.minimumSize) size = size.expandedTo(QSize(form.minimumSize->first, form.minimumSize->second));
        view.resize(size);
        view.show();
        (void)QTest::qWaitForWindowExposed(&view);
        QApplication::processEvents();
        const bool ok = view.grab().save(path);
        std::printf("%s %s (%dx%d)\n", ok ? "saved" : "FAILED", qPrintable(path), view.width(), view.height());
        view.detach();
        return ok;
    }

private:
    // Runs before the application object exists, which reads the platform.
    static int& offscreenUnlessSet(int& argc) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        return argc;
    }

    QApplication app_;
    QString folder_;
};

} // namespace testing_support
