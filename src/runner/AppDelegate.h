#pragma once

#include "channel/TranslateMode.h"
#include "runner/paste/PasteTarget.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "runner/windows/MainWindow.h"

#include <QObject>

#include <memory>

class QQuickWindow;

namespace zorvik {

class AgentUsageMenuView;
class AgentVisibilityChannelHandlers;
class DatabaseProblemHandler;
class DesktopNotifier;
class HotkeyDispatcher;
class LibsecretSecretStore;
class MainWindowPresenter;
class StatusItem;
class BrightnessMenuItemView;
class ExternalDisplayBrightness;
class InputLockController;
class InputLockMenuItemView;
class X11InputGrab;
class DetectableAutoRepeat;
class LibddcutilDisplays;
class MicrophoneMuteController;
class PulseAudioInput;
class SystemMonitorMenuView;
class XRandrDisplayGamma;
class ClipboardMonitor;
class ClipboardPanelController;
class DBusFileManager;
class EngineHost;
class HostHandlerChains;
class HostServices;
class KeyValueStore;
class HotkeyChannelHandlers;
class HotkeyManager;
class PasteBack;
class QuickLookCoordinator;
class X11WindowActivation;
class UpdaterService;
class SelectionCapture;
class SyntheticKeys;
class TranslatePanelController;
class X11CompositingWatcher;
class X11GrabFocusFilter;
class X11EventSource;
class X11GlobalHotkeys;
class X11KeyNames;

// Starts the application: the main window with its engine, and the two panels, each with its
// own engine, created hidden.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    // Process-wide set-up before the first window: the controls style and the scene graph.
    static void prepareProcess();

    // Returns false when an engine could not be started. Both panels and their engines start
    // before the main window (panelsLaunched); the window shows once its engine's root view is
    // ready. An engine that fails later ends the process with status 1.
    bool launch();
    bool hasPanels() const { return selectionCapture_ != nullptr; }
    // Shows the main window in front, once its engine is ready (another start asked for it).
    void presentMainWindow();

    MainWindow* mainWindow() const { return mainWindow_.get(); }
    EngineHost* mainEngine() const { return mainWindow_ ? mainWindow_->engineHost() : nullptr; }
    EngineHost* clipboardEngine() const;
    ClipboardPanelController* clipboardPanel() const { return clipboardPanel_.get(); }
    EngineHost* translateEngine() const;
    TranslatePanelController* translatePanel() const { return translatePanel_.get(); }
    SelectionCapture* selectionCapture() const { return selectionCapture_.get(); }
    ClipboardMonitor* clipboardMonitor() const { return clipboardMonitor_.get(); }
    HotkeyManager* hotkeyManager() const { return hotkeyManager_.get(); }
    UpdaterService* updater() const { return updater_.get(); }
    HotkeyChannelHandlers* hotkeyChannelHandlers() const { return hotkeyHandlers_.get(); }
    // How both panels finish a paste.
    PasteBack* pasteBack() const { return pasteBack_.get(); }
    TranslationRelay& translationRelay() { return translationRelay_; }
    TelemetryRelay& telemetryRelay() { return telemetryRelay_; }

    // The status menu's tools; the menu shows the views.
    SystemMonitorMenuView* systemMonitorView() const { return systemMonitorView_.get(); }
    BrightnessMenuItemView* brightnessView() const { return brightnessView_.get(); }
    ExternalDisplayBrightness* brightness() const { return brightness_.get(); }
    MicrophoneMuteController* micMute() const { return micMute_.get(); }
    InputLockController* inputLock() const { return inputLock_.get(); }
    InputLockMenuItemView* keyboardLockView() const { return keyboardLockView_.get(); }
    AgentUsageMenuView* agentUsageView() const { return agentUsageView_.get(); }
    // The tray item and its menu; shows and hides the main window.
    StatusItem* statusItem() const { return statusItem_.get(); }
    MainWindowPresenter* mainWindowPresenter() const { return presenter_.get(); }
    // Flips the microphone and reports "mic_toggled" with the state the server kept.
    void toggleMicMute();

signals:
    void mainWindowShown();
    void panelsLaunched();

private:
    void createHotkeys();
    void createUpdater();
    void installHotkeyHandler();
    void createStatusItem(const PlatformServices& platform);
    // The handlers the engines' chains are made of, and the factory of the chains.
    void createHandlerChains(KeyValueStore& userDefaults);
    void createPasteBack();
    void watchEngine(EngineHost& engine);
    void showMainWindow();
    void createMenuTools();
    // False when the panel's engine did not start.
    bool createTranslatePanel(const PlatformServices& platform);
    // Hot keys 3 to 5: the text selected in the editor or in another application goes to the
    // translate panel in the key's mode.
    void captureAndShowPanel(TranslateMode mode);
    // Hot key 6: the last AI result again, pasted back where it came from.
    void restoreLastResult();
    // Where the AI panel's paste goes back to.
    void rememberAiPasteTarget(bool editorActive);
    // The note editor is in front.
    bool editorIsKey() const;

    std::unique_ptr<HostServices> services_;
    // The host's relays into and out of the main engine; they hold weak channels only.
    TranslationRelay translationRelay_;
    TelemetryRelay telemetryRelay_;
    std::unique_ptr<UpdaterService> updater_;
    // Held keys in every window: one press, marked repeats, one release.
    std::unique_ptr<DetectableAutoRepeat> autoRepeat_;
    // Before the windows: the main engine's handler chain uses the hot-key handlers.
    std::unique_ptr<X11EventSource> x11Events_; // hot keys, key names, the desktop watcher
    std::unique_ptr<X11KeyNames> keyNames_;
    std::unique_ptr<X11CompositingWatcher> compositing_; // the panels' shape follows it
    std::unique_ptr<X11GrabFocusFilter> grabFocusFilter_;
    std::unique_ptr<X11GlobalHotkeys> globalHotkeys_;
    std::unique_ptr<HotkeyManager> hotkeyManager_;
    std::unique_ptr<HotkeyChannelHandlers> hotkeyHandlers_;
    std::unique_ptr<AgentVisibilityChannelHandlers> agentVisibilityHandlers_;
    std::unique_ptr<DesktopNotifier> notifier_;
    std::unique_ptr<DatabaseProblemHandler> databaseProblems_;
    std::unique_ptr<HostHandlerChains> handlerChains_;
    std::unique_ptr<XRandrDisplayGamma> displayGamma_;
    std::unique_ptr<LibddcutilDisplays> ddcDisplays_;
    std::unique_ptr<ExternalDisplayBrightness> brightness_;
    std::unique_ptr<PulseAudioInput> audioInput_;
    std::unique_ptr<MicrophoneMuteController> micMute_;
    std::unique_ptr<SystemMonitorMenuView> systemMonitorView_;
    std::unique_ptr<BrightnessMenuItemView> brightnessView_;
    std::unique_ptr<X11InputGrab> inputGrab_;
    std::unique_ptr<InputLockController> inputLock_;
    std::unique_ptr<InputLockMenuItemView> keyboardLockView_;
    std::unique_ptr<LibsecretSecretStore> secrets_;
    std::unique_ptr<AgentUsageMenuView> agentUsageView_;
    std::unique_ptr<SyntheticKeys> syntheticKeys_;
    std::unique_ptr<X11WindowActivation> windowActivation_;
    PasteTarget pasteTarget_; // the panels' hot keys set it; the paste reads it
    std::unique_ptr<PasteBack> pasteBack_;
    std::unique_ptr<DBusFileManager> fileManager_;
    std::unique_ptr<QuickLookCoordinator> quickLook_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<ClipboardPanelController> clipboardPanel_;
    std::unique_ptr<TranslatePanelController> translatePanel_;
    // Last, so it goes first: its captures read the pasteboard of the services.
    std::unique_ptr<ClipboardMonitor> clipboardMonitor_;
    std::unique_ptr<SelectionCapture> selectionCapture_;
    std::unique_ptr<MainWindowPresenter> presenter_;
    // Borrows the tools' views for its popup; goes before them.
    std::unique_ptr<StatusItem> statusItem_;
    std::unique_ptr<HotkeyDispatcher> hotkeyDispatcher_;
};

} // namespace zorvik
