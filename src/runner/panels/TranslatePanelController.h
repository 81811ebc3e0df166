#pragma once

#include "channel/MethodChannel.h"
#include "channel/TranslateMode.h"
#include "channel/TranslateSource.h"
#include "ground/async/Clock.h"
#include "platform/PlatformServices.h"
#include "runner/channel/HostMethodHandler.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QWindow;

namespace zorvik {

class CompositingWatcher;
class EngineHost;
class PanelMask;
class TelemetryRelay;
class TranslateCardBackdrop;
class TranslatePanelWindow;
class TranslationRelay;

// Owns the floating translate panel: its window, its engine ("translateMain") and channel. Shows
// the panel centred on the screen under the mouse, hides it when the focus really leaves it,
// hands captured text to the engine, serves the engine's calls (the AI traffic goes on through
// the translation relay), switches between the compact and the wide size, draws the backdrop
// behind the App's card and pastes the accepted result back.
class TranslatePanelController : public QObject {
    Q_OBJECT
public:
    // What the panel does through other parts of the host.
    struct Actions {
        std::function<bool()> isTrusted; // keystrokes can be posted
        // The paste-back sequence: hides the panel through hide and answers once.
        std::function<void(std::function<void()> hide, MethodChannel::Reply answer)> pasteBack;
        std::function<void()> activateRememberedApp;
        // Handlers of other parts of the host that answer before the panel's own (the update
        // handlers).
        QList<HostMethodHandler> leadingHandlers;
        // The window manager's active window is one of this application's.
        std::function<bool()> ownWindowActive;
    };

    static constexpr std::chrono::milliseconds kBlackoutFailsafe{250};
    static constexpr std::chrono::milliseconds kResignGrace{600};
    static constexpr int kScreenMargin = 40;

    TranslatePanelController(const PlatformServices& platform, TranslationRelay& relay,
                             TelemetryRelay& telemetry, Actions actions,
                             Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~TranslatePanelController() override;

    // Builds window, engine, channel and handlers once; false when the engine did not start.
    bool initialize();
    // The panel's view waits for the first show, which many users never ask for: after
    // holdView(), initialize() starts the engine without building its view, which
    // buildViewAhead() or the panel's first show builds.
    void holdView();

    // The panel will show once the selected text is in: its screen gets its first frame ready
    // meanwhile. A view not built yet waits for buildViewAhead().
    void prepareShow();
    // The text is not in yet and the GUI thread is free: a view not built yet is built now,
    // its first frame made ready.
    void buildViewAhead();
    void showPanel(bool restore, std::optional<TranslateSource> restoreOrigin = std::nullopt);
    void hidePanel(const QString& reason);
    void deliver(const std::optional<QString>& text, qint64 epoch, TranslateMode mode);

    qint64 currentCaptureEpoch() const { return captureEpoch_; }
    TranslateMode currentMode = TranslateMode::Translate;
    // The main notes window: the focus may go there without hiding the panel.
    QPointer<QWindow> mainWindow;
    // Whether the window is shaped to the card; read by initialize(). None: it is.
    CompositingWatcher* compositing = nullptr;

    TranslatePanelWindow* panelWindow() const { return panel_.get(); }
    EngineHost* engineHost() const { return engine_.get(); }
    TranslateCardBackdrop* backdrop() const { return backdrop_; }
    bool contentBlackedOut() const { return contentBlackedOut_; }

    // The translate engine's switch; true when the method was its own.
    bool handle(const MethodCall& call, const MethodChannel::Reply& answer);

private:
    void buildView();
    // Orders the panel out and stops its generation, without reporting its session.
    void orderOut(const QString& reason);
    void reportCompleted(TranslateMode mode, const std::optional<QString>& outcome);
    void pasteResult(const MethodChannel::Reply& answer);
    void panelDidResignKey();
    void appDidResignActive();
    void beginContentBlackout();
    void endContentBlackout();
    void setPanelWide(bool wide);
    void updateCardBlur(const QVariant& arguments);
    void followCard();
    void send(const char* method, const QVariant& arguments = {});
    void centreOnScreenUnderMouse();
    void focusPanel();

    PlatformServices platform_;
    TranslationRelay& relay_;
    TelemetryRelay& telemetry_;
    Actions actions_;
    Clock& clock_;

    std::unique_ptr<TranslatePanelWindow> panel_;
    std::unique_ptr<EngineHost> engine_;
    bool viewHeld_ = false;
    TranslateCardBackdrop* backdrop_ = nullptr; // owned by the panel's content item
    std::unique_ptr<PanelMask> mask_;
    bool isInitialized_ = false;
    bool contentBlackedOut_ = false;
    TimerHandle blackoutFailsafe_;
    qint64 captureEpoch_ = 0;
    std::optional<qint64> lastShowAtMs_;
    std::optional<QString> sessionOutcome_;
};

} // namespace zorvik
