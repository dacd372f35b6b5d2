#pragma once
// A Shell for tests: records every message and answers questions and file
// dialogs from a script, so a test reads like the operator's steps.

#include "kit/shell.h"
#include "qt_print.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace testing_support {

struct ShownMessage {
    QString text;
    QString caption;
    kit::Icon icon;
    kit::Buttons buttons;
    kit::DefaultButton defaultButton = kit::DefaultButton::First;
};

struct ShownProgress {
    QString title;
    QString label;
    bool cancellable;
    std::vector<std::pair<qint64, qint64>> steps; // (done, total) as reported
    bool closed = false;
};

struct RenderedChart {
    QString title;
    kit::ChartFormat format;
    QStringList categories;
};

struct PrintedReport {
    kit::ReportDocument doc;
    bool preview;
};

class FakeShell : public kit::Shell {
public:
    ~FakeShell() override;

    // --- scripts ---------------------------------------------------------------
    // Answers for the next questions, in order; when none is left a question
    // is answered with its first button (OK or Yes).
    std::deque<kit::Answer> answers;
    // Answers for the next file dialogs (nullopt = cancelled).
    std::deque<std::optional<kit::FileChoice>> fileChoices;
    // What happens while the next modal dialogs are shown: each script drives
    // the dialog as an operator would. Without a script the dialog is shown
    // (its show handler runs) and closed with Cancel.
    std::deque<std::function<void(kit::Form&)>> modalScripts;
    // Runs as each message box is shown, before it is answered.
    std::function<void(const ShownMessage&)> onMessage;
    // The operator presses 取消 on the progress dialog after this many steps
    // (of the next progress shown with 取消; -1: never).
    int cancelProgressAfterSteps = -1;
    bool picturesLoad = true; // pictureLoads() also needs the file to exist
    bool printerInstalled = true;
    bool desktopOpens = true; // openWithDesktop() also needs the file to exist
    bool chartsRender = true; // false: renderChart() fails

    // --- what happened ---------------------------------------------------------
    std::vector<ShownMessage> messages;
    std::vector<kit::FileDialog> fileDialogs;
    std::vector<QString> modalShown; // class names of the dialogs shown
    std::vector<QString> opened;     // files opened with the desktop
    std::vector<PrintedReport> printed;
    std::vector<RenderedChart> renderedCharts;
    std::vector<QString> raised; // captions of child windows brought back
    std::vector<ShownProgress> progress; // every progress begun, oldest first
    bool quitCalled = false;

    QString lastMessage() const { return messages.empty() ? QString() : messages.back().text; }
    QStringList messageTexts() const;

    // Runs the timers that are due, in order of their delay (also those that
    // timers add), as the event loop would.
    void runTimers();
    std::size_t pendingTimers() const { return timers_.size(); }

    // --- Shell -----------------------------------------------------------------
    kit::Answer message(const QString& text, const QString& caption, kit::Icon icon, kit::Buttons buttons,
                        kit::DefaultButton defaultButton) override;
    std::optional<kit::FileChoice> openFile(const kit::FileDialog& dialog) override;
    std::optional<kit::FileChoice> saveFile(const kit::FileDialog& dialog) override;
    kit::ModalResult showModal(kit::Form& form) override;
    void singleShot(int ms, std::function<void()> callback) override;
    bool openWithDesktop(const QString& path) override;
    bool pictureLoads(const QString& path) override;
    bool print(const kit::ReportDocument& doc, bool preview, QString* failure) override;
    // A few bytes that start as the format's files do, then the chart's title.
    QByteArray renderChart(const kit::Chart& chart, kit::ChartFormat format, QString* failure) override;
    void quit() override { quitCalled = true; }
    std::unique_ptr<kit::Progress> beginProgress(const QString& title, const QString& label,
                                                 bool cancellable) override;

protected:
    void hostChild(kit::Form& form) override;
    void raiseChild(kit::Form& form) override;
    void unhostChild(kit::Form&) override {}

private:
    struct Timer {
        int ms;
        long seq;
        std::function<void()> callback;
    };
    std::vector<Timer> timers_;
    long seq_ = 0;
};

} // namespace testing_support
