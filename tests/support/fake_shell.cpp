/*
 * FakeShell answers the kit::Shell calls without any real window: each call is appended to a
 * public list, and each answer is taken from the front of a scripted deque and used up. Messages,
 * file dialogs, modal dialogs and cancellable progress each read their own script, and have a
 * fixed fallback when that script is empty. Timers given to singleShot wait in a private list
 * until a test calls runTimers. A FakeProgress finds its record by its index in the progress
 * vector, so the record stays findable as that vector grows.
 */
#include "fake_shell.h"

#include <QFileInfo>
#include <algorithm>

namespace testing_support {

FakeShell::~FakeShell() = default;

QStringList FakeShell::messageTexts() const {
    QStringList out;
    for (const auto& m : messages) out << m.text;
    return out;
}

// The message is recorded before onMessage runs, so the hook already finds it in messages. The
// answer is the front of answers if there is one; otherwise YesNo and YesNoCancel get Yes and
// every other button set gets Ok.
kit::Answer FakeShell::message(const QString& text, const QString& caption, kit::Icon icon, kit::Buttons buttons,
                               kit::DefaultButton defaultButton) {
    messages.push_back({text, caption, icon, buttons, defaultButton});
    if (onMessage) onMessage(messages.back());
    if (!answers.empty()) {
        kit::Answer a = answers.front();
        answers.pop_front();
        return a;
    }
    return (buttons == kit::Buttons::YesNo || buttons == kit::Buttons::YesNoCancel) ? kit::Answer::Yes
                                                                                    : kit::Answer::Ok;
}

// With no scripted choice left, the dialog counts as cancelled and nothing is used up. A scripted
// nullopt is used up and also gives nullopt. The dialog is recorded in either case.
std::optional<kit::FileChoice> FakeShell::openFile(const kit::FileDialog& dialog) {
    fileDialogs.push_back(dialog);
    if (fileChoices.empty()) return std::nullopt;
    const bool cancelled = !fileChoices.front().has_value();
    // The choice is copied out before pop_front, which destroys the element front() refers to.
    kit::FileChoice choice = cancelled ? kit::FileChoice{} : *fileChoices.front();
    fileChoices.pop_front();
    if (cancelled) return std::nullopt;
    return choice;
}

// Save dialogs share openFile's record list and script queue, so fileChoices answers opens and
// saves in one combined order.
std::optional<kit::FileChoice> FakeShell::saveFile(const kit::FileDialog& dialog) { return openFile(dialog); }

// If the form's show handler already closes it, no script is used up. A script that leaves the
// form open gets it closed here, and the result is whatever modalResult the form holds afterwards.
kit::ModalResult FakeShell::showModal(kit::Form& form) {
    modalShown.push_back(form.className());
    form.shown();
    if (!form.isClosing()) {
        if (!modalScripts.empty()) {
            auto script = std::move(modalScripts.front());
            modalScripts.pop_front();
            script(form);
        }
        if (!form.isClosing()) form.close();
    }
    return form.modalResult;
}

void FakeShell::singleShot(int ms, std::function<void()> callback) {
    timers_.push_back({ms, seq_++, std::move(callback)});
}

// The earliest timer (smallest delay, then smallest seq) is found again on each pass because a
// callback may add timers. For example, with (100, seq 0) and (0, seq 1) queued, seq 1 runs first,
// and a 0 ms timer it adds runs before seq 0. The callback is moved out and erased before it is
// called, so timers it adds cannot invalidate the iterator.
void FakeShell::runTimers() {
    while (!timers_.empty()) {
        auto it = std::min_element(timers_.begin(), timers_.end(), [](const Timer& a, const Timer& b) {
            return a.ms != b.ms ? a.ms < b.ms : a.seq < b.seq;
        });
        auto callback = std::move(it->callback);
        timers_.erase(it);
        callback();
    }
}

// The path is recorded even when opening fails. Success needs desktopOpens and a path that exists.
bool FakeShell::openWithDesktop(const QString& path) {
    opened.push_back(path);
    return desktopOpens && QFileInfo::exists(path);
}

bool FakeShell::pictureLoads(const QString& path) { return picturesLoad && QFileInfo(path).isFile(); }

// A preview always succeeds; only real printing needs printerInstalled. A refused print is not
// recorded, and failure is written only through a non-null pointer.
bool FakeShell::print(const kit::ReportDocument& doc, bool preview, QString* failure) {
    if (!preview && !printerInstalled) {
        if (failure) *failure = QStringLiteral("no printer");
        return false;
    }
    printed.push_back({doc, preview});
    return true;
}

QByteArray FakeShell::renderChart(const kit::Chart& chart, kit::ChartFormat format, QString* failure) {
    if (!chartsRender) {
        if (failure) *failure = QStringLiteral("cannot draw");
        return {};
    }
    renderedCharts.push_back({chart.title(), format, chart.categories()});
    const QByteArray magic =
        format == kit::ChartFormat::Png ? QByteArrayLiteral("\x89PNG\r\n\x1a\n") : QByteArrayLiteral("%PDF-1.4\n");
    return magic + chart.title().toUtf8();
}

void FakeShell::hostChild(kit::Form& form) { form.shown(); }

// The caption is recorded before the activated handler runs.
void FakeShell::raiseChild(kit::Form& form) {
    raised.push_back(form.caption());
    form.activated();
}


namespace {
// Records each step in the shell's list (by index: the list may grow while
// this progress is open).
class FakeProgress : public kit::Progress {
public:
    FakeProgress(std::vector<ShownProgress>& list, std::size_t index, int cancelAfter)
        : list_(list), index_(index), cancelAfter_(cancelAfter) {}
    // closed tells a test that the code ended its progress by destroying this object.
    ~FakeProgress() override { list_[index_].closed = true; }
    bool step(qint64 done, qint64 total) override {
        auto& steps = list_[index_].steps;
        steps.emplace_back(done, total);
        // A step returns false, which asks to cancel, once the recorded steps exceed cancelAfter_
        // on a cancellable progress. With cancelAfter_ 2, steps one and two return true and the
        // third returns false.
        return !(list_[index_].cancellable && cancelAfter_ >= 0 && int(steps.size()) > cancelAfter_);
    }

private:
    std::vector<ShownProgress>& list_;
    std::size_t index_;
    int cancelAfter_;
};
} // namespace

std::unique_ptr<kit::Progress> FakeShell::beginProgress(const QString& title, const QString& label, bool cancellable) {
    progress.push_back({title, label, cancellable, {}, false});
    int cancelAfter = -1;
    // The swap hands the scripted count to this progress and resets the field to -1, so only the
    // next cancellable progress is cancelled. A progress that cannot be cancelled leaves the count
    // for a later one.
    if (cancellable) std::swap(cancelAfter, cancelProgressAfterSteps);
    return std::make_unique<FakeProgress>(progress, progress.size() - 1, cancelAfter);
}

} // namespace testing_support
