#include "runner/windows/MainWindow.h"

#include "channel/MethodChannel.h"
#include "platform/DesktopWatcher.h"
#include "runner/channel/HostMethodRouter.h"
#include "runner/channel/NotesChannelHandler.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "runner/windows/EngineHost.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLoggingCategory>
#include <QMouseEvent>

#include <algorithm>

namespace zorvik {

namespace {

Q_LOGGING_CATEGORY(lcWindow, "zorvik.window")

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
    : platform_(platform), desktopWatcher_(std::move(desktopWatcher)), clock_(clock) {}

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
        // A press that no item of the content took is a press on the background: it drags.
        const bool handled = QQuickWindow::event(event);
        if (!event->isAccepted() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
            systemMoveRunning_ = startSystemMove();
        return handled;
    }
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::Enter:
        // The window manager lets go of the pointer when the move ends.
        systemMoveRunning_ = false;
        break;
    default:
        break;
    }
    return QQuickWindow::event(event);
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
        systemMoveRunning_ = false;
        setKeptAbove(true);
        return;
    }
    // While it moves the window, the window manager holds the keyboard: the focus comes back.
    if (!isKey_ || systemMoveRunning_)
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
