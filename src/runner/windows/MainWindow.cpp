#include "runner/windows/MainWindow.h"

#include "channel/MethodChannel.h"
#include "ground/logging/LogCategories.h"
#include "platform/DesktopWatcher.h"
#include "runner/channel/HostMethodRouter.h"
#include "runner/channel/NotesChannelHandler.h"
#include "runner/panels/WindowDrag.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "runner/windows/EngineHost.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleHints>

#include <algorithm>

namespace zorvik {

namespace {

template <typename Step> void guarded(const char* what, Step&& step) {
    try {
        step();
    } catch (const std::exception& e) {
        qCWarning(lcWindow).noquote() << "[MainWindow]" << what << "falló:" << e.what();
    }
}

} // namespace

MainWindow::MainWindow(const PlatformServices& platform,
                       std::unique_ptr<DesktopWatcher> desktopWatcher, Clock& clock)
    : platform_(platform), desktopWatcher_(std::move(desktopWatcher)), clock_(clock),
      drag_(std::make_unique<WindowDrag>(*this)) {}

// The engine draws into this window: it goes first.
MainWindow::~MainWindow() {
    engine_.reset();
}

bool MainWindow::awake(TranslationRelay& translation, TelemetryRelay& telemetry,
                       const QList<HostMethodHandler>& leadingHandlers) {
    engine_ = std::make_unique<EngineHost>(QStringLiteral("main"), this, platform_);

    setTitle(QStringLiteral("Zorvik"));
    setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setMinimumSize(QSize(kMinimumWidth, kMinimumHeight));

    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
        guarded("el cambio de foco", [this, focus] { focusChanged(focus); });
    });
    if (desktopWatcher_)
        desktopWatcher_->start([this] { hide(); });

    MethodChannel* channel = &engine_->channel();
    translation.notesChannel = channel;
    telemetry.notesChannel = channel;
    installChain(translation, leadingHandlers);

    // The App's entry point runs last, so its first calls already find the chain.
    return engine_->start();
}

void MainWindow::installChain(TranslationRelay& translation,
                              const QList<HostMethodHandler>& leadingHandlers) {
    HostMethodRouter chain;
    for (const HostMethodHandler& handler : leadingHandlers)
        chain.add(handler);
    const NotesChannelHandler notes(translation, platform_.urlOpener,
                                    [this] { emit quitRequested(); });
    chain.add([notes](const MethodCall& call, const MethodChannel::Reply& answer) {
        return notes.handle(call, answer);
    });
    chain.install(engine_->channel());
}

void MainWindow::setPanels(const QList<QWindow*>& panels) {
    panels_.clear();
    for (QWindow* panel : panels)
        panels_.append(panel);
}

MethodChannel* MainWindow::methodChannel() const {
    return engine_ ? &engine_->channel() : nullptr;
}

bool MainWindow::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const bool handled = QQuickWindow::event(event);
        pressed(*static_cast<QMouseEvent*>(event));
        return handled;
    }
    case QEvent::MouseMove:
        moved(*static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        backgroundPress_.reset();
        break;
    default:
        break;
    }
    return QQuickWindow::event(event);
}

// A press that no item of the content took, not even passively as a handler that waits to see
// a swipe does, is a press on the background. An item inside a flickable takes the press
// through the flickable's filter, which leaves the event unaccepted but the point grabbed.
void MainWindow::pressed(QMouseEvent& press) {
    backgroundPress_.reset();
    if (press.button() != Qt::LeftButton || press.isAccepted() || press.pointCount() == 0)
        return;
    const QEventPoint& point = press.point(0);
    if (!press.exclusiveGrabber(point) && press.passiveGrabbers(point).isEmpty())
        backgroundPress_ = press.globalPosition().toPoint();
}

// A click on the background leaves the window where it is; only a drag moves it, from the
// press on.
void MainWindow::moved(const QMouseEvent& move) {
    if (!backgroundPress_ || !move.buttons().testFlag(Qt::LeftButton))
        return;
    const QPoint pointer = move.globalPosition().toPoint();
    if ((pointer - *backgroundPress_).manhattanLength() <
        QGuiApplication::styleHints()->startDragDistance())
        return;
    drag_->start(*backgroundPress_);
    drag_->follow(pointer);
    backgroundPress_.reset();
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // ⌃← and ⌃→ (Super here) switch desktops: the window goes, the key still reaches the page.
    const bool switchesDesktop = event->modifiers().testFlag(Qt::MetaModifier) &&
                                 (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right);
    QQuickWindow::keyPressEvent(event);
    if (switchesDesktop)
        hide();
}

void MainWindow::focusChanged(QWindow* focus) {
    if (focus == this) {
        isKey_ = true;
        setKeptAbove(true);
        return;
    }
    // A menu of the app (the status menu, the tray's menu) opens over the window, which stays
    // key behind it: the window goes when the focus leaves the menu for something else.
    if (!isKey_ || (focus && focus->type() == Qt::Popup))
        return;
    isKey_ = false;
    resignKey(focus);
}

void MainWindow::resignKey(QWindow* newKey) {
    if (newKey && panels_.contains(newKey))
        return;
    if (fileDialogVisible()) {
        // Step down so the dialog can come above, and come back once it has closed.
        setKeptAbove(false);
        if (!fileDialogPoll_.isActive())
            scheduleFileDialogPoll();
        return;
    }
    hide();
}

void MainWindow::scheduleFileDialogPoll() {
    fileDialogPoll_ = clock_.singleShot(std::chrono::milliseconds(kFileDialogPollMs), this, [this] {
        guarded("la espera del diálogo de archivos", [this] { pollFileDialog(); });
    });
}

void MainWindow::pollFileDialog() {
    if (fileDialogVisible()) {
        scheduleFileDialogPoll();
        return;
    }
    setKeptAbove(true);
    show();
    raise();
    requestActivate();
}

// The app's only dialog windows are its file dialogs.
bool MainWindow::fileDialogVisible() const {
    const QWindowList windows = QGuiApplication::topLevelWindows();
    return std::any_of(windows.cbegin(), windows.cend(), [this](const QWindow* window) {
        return window != this && window->isVisible() && window->type() == Qt::Dialog;
    });
}

void MainWindow::setKeptAbove(bool above) {
    if (flags().testFlag(Qt::WindowStaysOnTopHint) != above)
        setFlag(Qt::WindowStaysOnTopHint, above);
}

} // namespace zorvik
