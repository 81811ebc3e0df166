#pragma once

#include "ground/async/Clock.h"
#include "platform/PlatformServices.h"
#include "runner/channel/HostMethodHandler.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QQuickWindow>

#include <memory>
#include <optional>

class QMouseEvent;

namespace zorvik {

class DesktopWatcher;
class EngineHost;
class TelemetryRelay;
class TranslationRelay;
class WindowDrag;

// The notes window: a frameless window kept above the others that hosts the main engine and
// holds the notes channel. It hides as soon as the user turns to something else, unless the
// focus went to one of the floating panels or to a dialog of the app.
class MainWindow : public QQuickWindow {
    Q_OBJECT
public:
    static constexpr int kMinimumWidth = 900;
    static constexpr int kMinimumHeight = 600;
    static constexpr int kFileDialogPollMs = 300;

    MainWindow(const PlatformServices& platform, std::unique_ptr<DesktopWatcher> desktopWatcher,
               Clock& clock = Clock::system());
    ~MainWindow() override;

    // Sets the window up and starts the main engine. The notes channel gets its handler chain
    // (leadingHandlers in order, then the window's own methods) before the App's entry point
    // runs. Returns false when the engine could not start.
    bool awake(TranslationRelay& translation, TelemetryRelay& telemetry,
               const QList<HostMethodHandler>& leadingHandlers);

    // Focus moving into one of these leaves the main window on screen behind it.
    void setPanels(const QList<QWindow*>& panels);

    EngineHost* engineHost() const { return engine_.get(); }
    MethodChannel* methodChannel() const;

signals:
    // The App asked to quit; its call has been answered already.
    void quitRequested();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void installChain(TranslationRelay& translation,
                      const QList<HostMethodHandler>& leadingHandlers);
    void focusChanged(QWindow* focus);
    void resignKey(QWindow* newKey);
    void scheduleFileDialogPoll();
    void pollFileDialog();
    bool fileDialogVisible() const;
    void setKeptAbove(bool above);
    void pressed(QMouseEvent& press);
    void moved(const QMouseEvent& move);

    PlatformServices platform_;
    std::unique_ptr<DesktopWatcher> desktopWatcher_;
    std::unique_ptr<EngineHost> engine_;
    QList<QPointer<QWindow>> panels_;
    Clock& clock_;
    TimerHandle fileDialogPoll_;
    bool isKey_ = false;
    std::unique_ptr<WindowDrag> drag_;
    // Where a press on the background went down; it drags once the pointer travels far enough.
    std::optional<QPoint> backgroundPress_;
};

} // namespace zorvik
