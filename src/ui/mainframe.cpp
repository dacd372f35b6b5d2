/*
 * Shows the application's main form as a main window. The window has an MDI client area painted
 * with the form's background picture and two banner lines, plus a menu bar and toolbar built from
 * the form's menu items and tool buttons. Its status bar holds an operator pane, a scrolling
 * slogan and a clock. Kit observers keep actions enabled and panes and paintings current, and
 * triggered actions call the kit items' click under form_.run. Closing asks the form through
 * requestClose, and the destructor clears every observer set here so the kit never calls into a
 * destroyed window.
 */
#include "ui/mainframe.h"

#include "app/tmain.h"
#include "ui/fonts.h"
#include "ui/formwidget.h"
#include "ui/qtshell.h"
#include "ui/style.h"

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QHash>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMenuBar>
#include <QPainter>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace ui {

namespace {

// Fixed status pane widths in pixels. The slogan moves one pixel per 20 ms step, which is 50
// pixels a second.
constexpr int kOperatorPaneWidth = 227;
constexpr int kSloganPaneWidth = 380;
constexpr int kClockPaneWidth = 287;
constexpr int kSloganStepMs = 20;
constexpr int kBannerPixelSize = 60;

// Toolbar pictures, by position.
const QStyle::StandardPixmap kToolIcons[] = {
    QStyle::SP_DialogYesButton,        QStyle::SP_BrowserReload,
    QStyle::SP_DialogApplyButton,      QStyle::SP_FileDialogDetailedView,
    QStyle::SP_FileDialogContentsView, QStyle::SP_MessageBoxWarning,
    QStyle::SP_DialogResetButton,      QStyle::SP_FileDialogInfoView,
    QStyle::SP_DialogHelpButton,       QStyle::SP_MediaPause,
    QStyle::SP_DialogCloseButton,
};

// The Alt letters of the top menus; the items of a menu are numbered, so
// every menu and item can be reached from the keyboard.
QString withMnemonic(const QString& caption, QChar key) {
    // Example: caption "Report" with key 'R' gives "Report(&R)", reached with Alt+R.
    return caption + QStringLiteral("(&") + key + QLatin1Char(')');
}

QChar menuKey(const QString& caption, int position) {
    static const QHash<QString, QChar> keys = {
        {QStringLiteral("系统设置"), u'S'}, {QStringLiteral("会员卡管理"), u'C'}, {QStringLiteral("基本业务"), u'B'},
        {QStringLiteral("查询报表"), u'Q'}, {QStringLiteral("礼品管理"), u'G'},   {QStringLiteral("系统帮助"), u'H'},
    };
    // Captions in the table get their fixed letter; any other menu gets a digit from its position,
    // with position 0 giving '1'.
    return keys.value(caption, QChar(u'1' + position));
}

// Items 0 to 8 get '1' to '9'; then 9 gives 'A', 10 gives 'B' and so on.
QChar itemKey(int position) { return position < 9 ? QChar(u'1' + position) : QChar(u'A' + (position - 9)); }

QColor bannerColor(const kit::Label& label) {
    const QColor c = colorByName(label.style().color);
    // A color name that does not resolve falls back to blue.
    return c.isValid() ? c : QColor(Qt::blue);
}

} // namespace

// The client area: child windows over the stretched background picture and
// the two banner lines.
class FrameArea : public QMdiArea {
public:
    FrameArea(MainFrame& frame, app::TMAIN& form) : frame_(frame), form_(form) {
        // Gray shows wherever the picture does not cover.
        setBackground(QColor(0x80, 0x80, 0x80));
        bannerFont_ = namedFont(QStringLiteral("华文行楷"));
        bannerFont_.setPixelSize(kBannerPixelSize);
    }

    // The picture is reloaded only when its path changes, and the scaled copy is dropped so that
    // paintEvent rescales. An empty path leaves no picture. A repaint follows in every case, since
    // visibility may have changed on its own.
    void pictureChanged() {
        const QString path = form_.background.path();
        if (path != picturePath_) {
            picturePath_ = path;
            picture_ = path.isEmpty() ? QPixmap() : QPixmap(path);
            scaled_ = QPixmap();
        }
        viewport()->update();
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter p(viewport());
        const QRect all = viewport()->rect();
        p.fillRect(event->rect(), background());
        if (form_.background.visible() && !picture_.isNull()) {
            // The scaled copy is cached and redone only when the viewport size changes; the aspect
            // ratio is not kept.
            if (scaled_.size() != all.size())
                scaled_ = picture_.scaled(all.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            p.drawPixmap(0, 0, scaled_);
        }
        p.setFont(bannerFont_);
        // TextDontClip lets banner text wider than its rectangle still show.
        const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine;
        if (form_.shopNameBanner.visible()) {
            p.setPen(bannerColor(form_.shopNameBanner));
            // The rectangles come from MainFrame, which positions them by the outer window size.
            p.drawText(frame_.banner1Rect(), flags, form_.shopNameBanner.text());
        }
        if (form_.titleBanner.visible()) {
            p.setPen(bannerColor(form_.titleBanner));
            p.drawText(frame_.banner2Rect(), flags, form_.titleBanner.text());
        }
    }

private:
    MainFrame& frame_;
    app::TMAIN& form_;
    QFont bannerFont_;
    QString picturePath_;
    QPixmap picture_;
    QPixmap scaled_;
};

// A status pane whose text runs from right to left, one step at a time.
class SloganPane : public QWidget {
public:
    explicit SloganPane(QWidget* parent) : QWidget(parent) {
        timer_.setInterval(kSloganStepMs);
        connect(&timer_, &QTimer::timeout, this, [this] { step(); });
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, readableOn(QColor(Qt::red), pal.color(QPalette::Window)));
        setPalette(pal);
    }
    void setText(const QString& text) {
        // Setting the same text again keeps the scroll position.
        if (text == text_) return;
        text_ = text;
        // New text starts at the right edge; empty text stops the timer.
        offset_ = width();
        if (text_.isEmpty())
            timer_.stop();
        else
            timer_.start();
        update();
    }
    const QString& text() const { return text_; }
    void step() {
        --offset_;
        // Example: in a 380-pixel pane, text 200 pixels wide starts at 380. It restarts there once
        // the offset falls below -200, after 581 steps, about 11.6 seconds.
        if (offset_ < -fontMetrics().horizontalAdvance(text_)) offset_ = width();
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(offset_, 0, fontMetrics().horizontalAdvance(text_) + 4, height()),
                   Qt::AlignLeft | Qt::AlignVCenter, text_);
    }
    // The width is the fixed pane width; the height fits one line of text.
    QSize sizeHint() const override { return {kSloganPaneWidth, fontMetrics().height() + 4}; }

private:
    QString text_;
    int offset_ = 0;
    QTimer timer_;
};

MainFrame::MainFrame(app::TMAIN& form, QtShell& shell, QWidget* parent)
    : QMainWindow(parent), form_(form), shell_(shell) {
    setWindowTitle(form.caption());
    area_ = new FrameArea(*this, form);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(area_);
    buildMenus();
    buildToolbar();
    buildStatusBar();

    // The observers are set before setView, and the explicit calls below show the state the form
    // already has.
    form.background.observer = [this] { area_->pictureChanged(); };
    form.shopNameBanner.observer = [this] { area_->viewport()->update(); };
    form.titleBanner.observer = [this] { area_->viewport()->update(); };
    form.operatorPane.observer = [this] { refreshPanes(); };
    form.sloganPane.observer = [this] { refreshPanes(); };
    form.setView(this);
    area_->pictureChanged();
    refreshPanes();
    shell.setFrameArea(area_);
    resize(1024, 740);
}

MainFrame::~MainFrame() {
    for (kit::Control* c : std::initializer_list<kit::Control*>{
             &form_.background, &form_.shopNameBanner, &form_.titleBanner, &form_.operatorPane, &form_.sloganPane})
        c->observer = nullptr;
    for (const auto& menu : form_.menuBar.items()) {
        menu->observer = nullptr;
        for (const auto& item : menu->items()) item->observer = nullptr;
    }
    for (const auto& b : form_.toolbar) b->observer = nullptr;
    // The view is cleared only if the form still points at this window.
    if (form_.view() == this) form_.setView(nullptr);
}

QMdiArea* MainFrame::mdiArea() const { return area_; }

void MainFrame::buildMenus() {
    int menuPosition = 0;
    for (const auto& menu : form_.menuBar.items()) {
        // menuPosition counts every top menu, so a digit follows the menu's place even when
        // earlier captions had fixed letters.
        QMenu* m = menuBar()->addMenu(withMnemonic(menu->caption(), menuKey(menu->caption(), menuPosition++)));
        QAction* top = m->menuAction();
        kit::MenuItem* topItem = menu.get();
        // The top menu's own action follows the kit item's enabled state.
        topItem->observer = [top, topItem] { top->setEnabled(topItem->enabled()); };
        top->setEnabled(topItem->enabled());
        int itemPosition = 0;
        for (const auto& sub : menu->items()) {
            // Separators take no number: itemPosition advances only for real items.
            if (sub->isSeparator()) {
                m->addSeparator();
                continue;
            }
            kit::MenuItem* item = sub.get();
            QAction* action = m->addAction(withMnemonic(item->caption(), itemKey(itemPosition++)));
            action->setEnabled(item->enabled());
            item->observer = [action, item] { action->setEnabled(item->enabled()); };
            // The click runs under form_.run, which shows what a handler throws.
            connect(action, &QAction::triggered, this, [this, item] { form_.run([item] { item->click(); }); });
        }
    }
}

void MainFrame::buildToolbar() {
    QToolBar* bar = addToolBar(QString());
    bar->setObjectName(QStringLiteral("toolbar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(32, 32));
    // The toolbar is fixed in place, and its toggle action is hidden so that it cannot be switched
    // off from the context menu.
    bar->toggleViewAction()->setVisible(false);
    int i = 0;
    for (const auto& b : form_.toolbar) {
        kit::ToolButton* button = b.get();
        // Pictures repeat by position: the 12th button gets the first one again.
        const QIcon icon = style()->standardIcon(kToolIcons[i % std::size(kToolIcons)]);
        QAction* action = bar->addAction(icon, button->caption());
        action->setEnabled(button->enabled());
        button->observer = [action, button] { action->setEnabled(button->enabled()); };
        connect(action, &QAction::triggered, this, [this, button] { form_.run([button] { button->click(); }); });
        if (button->gapAfter()) bar->addSeparator();
        ++i;
    }
}

void MainFrame::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setSizeGripEnabled(true);
    operatorPane_ = new QLabel(bar);
    operatorPane_->setFixedWidth(kOperatorPaneWidth);
    operatorPane_->setAlignment(Qt::AlignCenter);
    sloganPane_ = new SloganPane(bar);
    sloganPane_->setFixedWidth(kSloganPaneWidth);
    clockPane_ = new QLabel(bar);
    clockPane_->setFixedWidth(kClockPaneWidth);
    clockPane_->setAlignment(Qt::AlignCenter);
    // The panes are added left to right: operator, slogan, clock.
    bar->addWidget(operatorPane_);
    bar->addWidget(sloganPane_);
    bar->addWidget(clockPane_);
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, [this] { tickClock(); });
    clock->start(1000);
    // The first tick runs at once, so the clock does not stay empty for a second.
    tickClock();
}

void MainFrame::refreshPanes() {
    operatorPane_->setText(form_.operatorPane.text());
    sloganPane_->setText(form_.sloganPane.text());
}

void MainFrame::tickClock() {
    const QDateTime now = QDateTime::currentDateTime();
    // The date uses the long format of the Chinese locale, followed by the time in 24-hour form.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    clockPane_->setText(chinese.toString(now.date(), QLocale::LongFormat) + QLatin1Char(' ') +
                        now.time().toString(QStringLiteral("HH:mm:ss")));
}

QRect MainFrame::banner1Rect() const {
    const QSize outer = frameGeometry().size();
    // TMAIN computes the banner position from the outer frame size, window border included.
    const auto at = app::TMAIN::banner1At(outer.width(), outer.height());
    // The position is offset below the menu bar when it shows, then mapped from window to viewport
    // coordinates for painting.
    const int clientTop = menuBar()->isVisible() ? menuBar()->height() : 0;
    const QPoint origin = area_->viewport()->mapFrom(this, QPoint(at.left, at.top + clientTop));
    // The size comes from TMAIN's constants, whatever the window size.
    return QRect(origin, QSize(app::TMAIN::kBannerWidth, app::TMAIN::kBanner1Height));
}

QRect MainFrame::banner2Rect() const {
    const QSize outer = frameGeometry().size();
    // Works like banner1Rect, with the second banner's position and height.
    const auto at = app::TMAIN::banner2At(outer.width(), outer.height());
    const int clientTop = menuBar()->isVisible() ? menuBar()->height() : 0;
    const QPoint origin = area_->viewport()->mapFrom(this, QPoint(at.left, at.top + clientTop));
    return QRect(origin, QSize(app::TMAIN::kBannerWidth, app::TMAIN::kBanner2Height));
}

void MainFrame::captionChanged() { setWindowTitle(form_.caption()); }

void MainFrame::closeRequested() {
    // A request raised inside closeEvent, from requestClose, must not call close again; there the
    // result of requestClose decides.
    if (!inCloseEvent_) close();
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Once a close was accepted, or the form is closing already, the window closes without asking
    // again.
    if (closeAccepted_ || form_.isClosing()) {
        event->accept();
        return;
    }
    inCloseEvent_ = true;
    // What requestClose returns decides. If it throws, form_.run handles it and closeAccepted_
    // keeps its value.
    form_.run([this] { closeAccepted_ = form_.requestClose(); });
    inCloseEvent_ = false;
    if (closeAccepted_)
        event->accept();
    else
        event->ignore();
}

void MainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // form_.shown runs only on the first show.
    if (shownOnce_) return;
    shownOnce_ = true;
    form_.shown();
}

void MainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    // The banner rectangles depend on the window size, so the viewport is repainted.
    area_->viewport()->update();
}

} // namespace ui
