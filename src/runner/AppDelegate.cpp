#include "runner/AppDelegate.h"

#include "channel/MenuMethods.h"
#include "channel/TranslateKeys.h"
#include "ground/logging/LogCategories.h"
#include "platform/AppDirectories.h"
#include "platform/FrontmostApplication.h"
#include "platform/KeyValueStore.h"
#include "platform/linux/DBusDesktopNotifier.h"
#include "platform/linux/DBusFileManager.h"
#include "platform/linux/DetectableAutoRepeat.h"
#include "platform/linux/LibddcutilDisplays.h"
#include "platform/linux/LibsecretSecretStore.h"
#include "platform/linux/PulseAudioInput.h"
#include "platform/linux/X11CompositingWatcher.h"
#include "platform/linux/X11DesktopWatcher.h"
#include "platform/linux/X11EventSource.h"
#include "platform/linux/X11GlobalHotkeys.h"
#include "platform/linux/X11GrabFocusFilter.h"
#include "platform/linux/X11InputGrab.h"
#include "platform/linux/X11KeyNames.h"
#include "platform/linux/X11SyntheticKeys.h"
#include "platform/linux/X11WindowActivation.h"
#include "platform/linux/XRandrDisplayGamma.h"
#include "runner/HostServices.h"
#include "runner/agents/AgentVisibilityChannelHandlers.h"
#include "runner/channel/DatabaseProblemHandler.h"
#include "runner/channel/HostHandlerChains.h"
#include "runner/channel/HostMethodRouter.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "runner/hotkeys/HotkeyChannelHandlers.h"
#include "runner/hotkeys/HotkeyDispatcher.h"
#include "runner/hotkeys/HotkeyManager.h"
#include "runner/launch/LaunchSequence.h"
#include "runner/menu/AgentUsageMenuView.h"
#include "runner/menu/BrightnessMenuItemView.h"
#include "runner/menu/InputLockMenuItemView.h"
#include "runner/menu/SystemMonitorMenuView.h"
#include "runner/panels/ClipboardPanelController.h"
#include "runner/panels/TranslatePanelController.h"
#include "runner/panels/TranslatePanelWindow.h"
#include "runner/paste/PasteBack.h"
#include "runner/quicklook/QuickLookCoordinator.h"
#include "runner/selection/SelectionCapture.h"
#include "runner/status/MainWindowPresenter.h"
#include "runner/status/StatusItem.h"
#include "runner/tools/ExternalDisplayBrightness.h"
#include "runner/tools/InputLockController.h"
#include "runner/tools/MicrophoneMuteController.h"
#include "runner/update/UpdateDialog.h"
#include "runner/update/UpdaterService.h"
#include "runner/usage/ClaudeUsageProvider.h"
#include "runner/windows/EngineHost.h"
#include "runner/windows/MainWindow.h"

#include <QDebug>
#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>

namespace zorvik {

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent), services_(std::make_unique<HostServices>()) {}

AppDelegate::~AppDelegate() {
    // Engines draw into the windows: they go first.
    clipboardPanel_.reset();
    translatePanel_.reset();
}

EngineHost* AppDelegate::translateEngine() const {
    return translatePanel_ ? translatePanel_->engineHost() : nullptr;
}

void AppDelegate::prepareProcess() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The windows are plain 2D: the software scene graph starts three times faster and needs a
    // third of the memory of OpenGL on a machine without a GPU. QT_QUICK_BACKEND still decides.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

void AppDelegate::createHotkeys() {
    x11Events_ = std::make_unique<X11EventSource>();
    keyNames_ = std::make_unique<X11KeyNames>(*x11Events_);
    compositing_ = std::make_unique<X11CompositingWatcher>(*x11Events_);
    grabFocusFilter_ = std::make_unique<X11GrabFocusFilter>();
    QCoreApplication::instance()->installNativeEventFilter(grabFocusFilter_.get());
    globalHotkeys_ = std::make_unique<X11GlobalHotkeys>(*x11Events_, *keyNames_);
    hotkeyManager_ = std::make_unique<HotkeyManager>(*globalHotkeys_, *keyNames_,
                                                     *services_->forEngines().userDefaults);
    hotkeyHandlers_ = std::make_unique<HotkeyChannelHandlers>(*hotkeyManager_);
}

void AppDelegate::installHotkeyHandler() {
    HotkeyDispatcher::Actions actions;
    actions.toggleMainWindow = [this] { presenter_->toggle(); };
    // The panel remembers the application in front as it shows; pressed again, it shows anew.
    actions.showClipboardPanel = [this] { clipboardPanel_->showPanel(); };
    actions.captureAndShow = [this](TranslateMode mode) { captureAndShowPanel(mode); };
    actions.restoreLastResult = [this] { restoreLastResult(); };
    actions.toggleLock = [this](InputLockTarget target) { inputLock_->toggleLock(target); };
    actions.toggleMicMute = [this] { toggleMicMute(); };
    actions.captureRunning = [this] { return selectionCapture_ && selectionCapture_->isRunning(); };
    hotkeyDispatcher_ = std::make_unique<HotkeyDispatcher>(
        [this] { return mainWindow_ ? mainWindow_->methodChannel() : nullptr; },
        std::move(actions));
    globalHotkeys_->setPressedHandler(
        [dispatcher = hotkeyDispatcher_.get()](int id) { dispatcher->dispatch(id); });
}

bool AppDelegate::editorIsKey() const {
    return mainWindow_ && QGuiApplication::focusWindow() == mainWindow_.get();
}

void AppDelegate::restoreLastResult() {
    if (!translatePanel_)
        return;
    const bool fromEditor = editorIsKey();
    rememberAiPasteTarget(fromEditor);
    translatePanel_->showPanel(true,
                               fromEditor ? TranslateSource::Editor : TranslateSource::External);
}

EngineHost* AppDelegate::clipboardEngine() const {
    return clipboardPanel_ ? clipboardPanel_->engineHost() : nullptr;
}

void AppDelegate::createPasteBack() {
    syntheticKeys_ = std::make_unique<X11SyntheticKeys>();
    windowActivation_ = std::make_unique<X11WindowActivation>();
    pasteBack_ = std::make_unique<PasteBack>(
        *syntheticKeys_, *windowActivation_, services_->frontmostApplication(),
        PasteBack::Selections{services_->pasteboard(), services_->primarySelection()},
        pasteTarget_);
    fileManager_ = std::make_unique<DBusFileManager>();
    quickLook_ = std::make_unique<QuickLookCoordinator>();
}

void AppDelegate::rememberAiPasteTarget(bool editorActive) {
    pasteTarget_.rememberForAi(services_->frontmostApplication().current(), editorActive);
}

void AppDelegate::captureAndShowPanel(TranslateMode mode) {
    if (!translatePanel_ || !selectionCapture_ || selectionCapture_->isRunning())
        return;
    translatePanel_->currentMode = mode;
    const bool fromEditor = editorIsKey();
    rememberAiPasteTarget(fromEditor);
    if (fromEditor) {
        qCInfo(lcTranslate).noquote()
            << "[Translate] captureAndShowPanel: origen editor (mode=" + translateModeWord(mode) +
                   ")";
        translatePanel_->showPanel(false);
        if (EngineHost* engine = mainEngine())
            engine->channel().invokeMethod(
                MenuMethods::kHeadlessCaptureEditor,
                QVariantMap{{TranslateKeys::kMode, translateModeWord(mode)}});
        return;
    }
    translatePanel_->prepareShow();
    QPointer<TranslatePanelController> panel(translatePanel_.get());
    selectionCapture_->capture([panel, mode](std::optional<QString> text) {
        if (!panel)
            return;
        panel->showPanel(false);
        panel->deliver(text, panel->currentCaptureEpoch(), mode);
    });
}

bool AppDelegate::createTranslatePanel(const PlatformServices& platform) {
    SyntheticKeys* keys = syntheticKeys_.get();
    TranslatePanelController::Actions actions;
    actions.isTrusted = [keys] { return keys->isAvailable(); };
    PasteBack* pasteBack = pasteBack_.get();
    actions.pasteBack = [pasteBack](std::function<void()> hide, MethodChannel::Reply answer) {
        pasteBack->run(std::move(hide), std::move(answer));
    };
    actions.activateRememberedApp = [this] {
        if (const auto& target = pasteTarget_.application())
            windowActivation_->requestActivation(target->window);
    };
    actions.leadingHandlers = handlerChains_->translatePanel();
    actions.ownWindowActive = [this] {
        const std::optional<FrontmostApplicationInfo> app =
            services_->frontmostApplication().current();
        return app && app->isThisApplication();
    };
    translatePanel_ = std::make_unique<TranslatePanelController>(
        platform, translationRelay_, telemetryRelay_, std::move(actions));
    translatePanel_->compositing = compositing_.get();
    translatePanel_->holdView();
    return translatePanel_->initialize();
}

// The feed's address is a build setting; a build without one reports that it cannot check.
void AppDelegate::createUpdater() {
    updater_ = std::make_unique<UpdaterService>(
        QUrl(QStringLiteral(ZORVIK_UPDATE_FEED_URL)), QStringLiteral(ZORVIK_VERSION),
        std::make_unique<UpdateFeedReader>(),
        std::make_unique<UpdateDialog>([this] { return mainWindow_.get(); }));
    updater_->setChannels({[this] { return mainWindow_ ? mainWindow_->methodChannel() : nullptr; },
                           [this] { return translationRelay_.panelChannel.data(); },
                           [this] {
                               EngineHost* engine = clipboardEngine();
                               return engine ? &engine->channel() : nullptr;
                           }});
}

void AppDelegate::createMenuTools() {
    KeyValueStore& userDefaults = *services_->forEngines().userDefaults;
    displayGamma_ = std::make_unique<XRandrDisplayGamma>();
    ddcDisplays_ = std::make_unique<LibddcutilDisplays>();
    brightness_ =
        std::make_unique<ExternalDisplayBrightness>(*displayGamma_, *ddcDisplays_, userDefaults);
    audioInput_ = std::make_unique<PulseAudioInput>();
    micMute_ = std::make_unique<MicrophoneMuteController>(*audioInput_);
    systemMonitorView_ = std::make_unique<SystemMonitorMenuView>(
        nullptr, Clock::system(), [this](const QString& name, const QMap<QString, QString>& props) {
            telemetryRelay_.track(name, props);
        });
    brightnessView_ = std::make_unique<BrightnessMenuItemView>(*brightness_);
    inputGrab_ = std::make_unique<X11InputGrab>(*x11Events_, *keyNames_);
    inputLock_ = std::make_unique<InputLockController>(*inputGrab_, *hotkeyManager_);
    keyboardLockView_ = std::make_unique<InputLockMenuItemView>(
        InputLockTarget::keyboard, QStringLiteral("Lock Keyboard for Cleaning"), *inputLock_);
    secrets_ = std::make_unique<LibsecretSecretStore>();
    ClaudeUsageProvider::Environment usageEnvironment;
    usageEnvironment.secrets = secrets_.get();
    AgentUsageMenuView::Dependencies usageParts;
    usageParts.userDefaults = &userDefaults;
    usageParts.provider = std::make_unique<ClaudeUsageProvider>(usageEnvironment);
    usageParts.track = [this](const QString& name, const QMap<QString, QString>& props) {
        telemetryRelay_.track(name, props);
    };
    agentUsageView_ = std::make_unique<AgentUsageMenuView>(std::move(usageParts));
}

void AppDelegate::createStatusItem(const PlatformServices& platform) {
    StatusItem::Tools tools;
    tools.hotkeys = hotkeyManager_.get();
    tools.preferences = platform.preferences;
    tools.monitor = systemMonitorView_.get();
    tools.usage = agentUsageView_.get();
    tools.brightness = brightnessView_.get();
    tools.keyboardLock = keyboardLockView_.get();
    tools.inputLock = inputLock_.get();
    tools.microphone = micMute_.get();
    StatusMenu::Commands commands;
    commands.notesChannel = [this] { return mainWindow_ ? mainWindow_->methodChannel() : nullptr; };
    commands.toggleMicMute = [this] { toggleMicMute(); };
    commands.checkForUpdates = [this] { updater_->checkForUpdates(); };
    commands.quit = [] { QCoreApplication::quit(); };
    commands.toggleLock = [this](InputLockTarget target) { inputLock_->toggleLock(target); };
    statusItem_ = std::make_unique<StatusItem>(tools, *presenter_, std::move(commands));
    statusItem_->show();
}

void AppDelegate::toggleMicMute() {
    micMute_->setMuted(!micMute_->isMuted(), [this](bool mutedNow) {
        telemetryRelay_.track(QStringLiteral("mic_toggled"),
                              {{QStringLiteral("muted"),
                                mutedNow ? QStringLiteral("true") : QStringLiteral("false")}});
    });
}

void AppDelegate::createHandlerChains(KeyValueStore& userDefaults) {
    notifier_ = std::make_unique<DBusDesktopNotifier>();
    databaseProblems_ = std::make_unique<DatabaseProblemHandler>(notifier_.get());
    agentVisibilityHandlers_ = std::make_unique<AgentVisibilityChannelHandlers>(userDefaults);
    handlerChains_ = std::make_unique<HostHandlerChains>(HostHandlerChains::Handlers{
        *updater_, *databaseProblems_, *hotkeyHandlers_, *agentVisibilityHandlers_});
}

bool AppDelegate::launch() {
    PlatformServices platform = services_->forEngines();
    autoRepeat_ = std::make_unique<DetectableAutoRepeat>();
    createHotkeys();
    platform.keyNames = keyNames_.get();
    createPasteBack();
    createUpdater();
    createMenuTools();

    mainWindow_ =
        std::make_unique<MainWindow>(platform, std::make_unique<X11DesktopWatcher>(*x11Events_));
    mainWindow_->resize(1100, 720);
    connect(mainWindow_.get(), &MainWindow::quitRequested, QCoreApplication::instance(),
            &QCoreApplication::quit, Qt::QueuedConnection);
    clipboardMonitor_ = std::make_unique<ClipboardMonitor>(services_->pasteboard(),
                                                           services_->frontmostApplication(),
                                                           platform.directories->appDataDir());
    createHandlerChains(*platform.userDefaults);
    clipboardPanel_ = std::make_unique<ClipboardPanelController>(ClipboardPanelController::Services{
        platform, services_->frontmostApplication(), *windowActivation_, *fileManager_, *quickLook_,
        *pasteBack_, pasteTarget_, *clipboardMonitor_,
        handlerChains_->clipboardPanel([this]() -> MethodChannel* {
            EngineHost* engine = clipboardEngine();
            return engine ? &engine->channel() : nullptr;
        }),
        compositing_.get()});

    MainWindow* mainWindow = mainWindow_.get();
    const QList<HostMethodHandler> mainHandlers =
        handlerChains_->mainWindow([mainWindow] { return mainWindow->methodChannel(); });
    if (!mainWindow_->awake(translationRelay_, telemetryRelay_, mainHandlers))
        return false;
    watchEngine(*mainEngine());

    pasteBack_->mainWindow = mainWindow_.get();
    pasteBack_->mainChannel = mainWindow_->methodChannel();
    databaseProblems_->addEngine(*mainWindow_->methodChannel());
    presenter_ = std::make_unique<MainWindowPresenter>(
        *mainWindow_, services_->frontmostApplication(),
        [this](quint32 window) { windowActivation_->requestActivation(window); });

    LaunchSequence::Steps steps;
    steps.createStatusItem = [this, &platform] { createStatusItem(platform); };
    steps.installHotkeyHandler = [this] { installHotkeyHandler(); };
    steps.initializeClipboardPanel = [this] {
        clipboardPanel_->holdView();
        if (!clipboardPanel_->initialize())
            return false;
        databaseProblems_->addEngine(clipboardEngine()->channel());
        watchEngine(*clipboardEngine());
        return true;
    };
    steps.initializeTranslatePanel = [this, &platform] {
        if (!createTranslatePanel(platform))
            return false;
        watchEngine(*translateEngine());
        translatePanel_->mainWindow = mainWindow_.get();
        selectionCapture_ = std::make_unique<SelectionCapture>(
            services_->pasteboard(), *clipboardMonitor_, *syntheticKeys_,
            services_->frontmostApplication(), services_->primarySelection());
        // The panel's first show builds its view while the application answers the copy.
        connect(selectionCapture_.get(), &SelectionCapture::waitingForCopy, translatePanel_.get(),
                &TranslatePanelController::buildViewAhead);
        emit panelsLaunched();
        return true;
    };
    steps.showMainWindow = [this] {
        // Opening a panel leaves the main window where it is. The status menu is a popup, which
        // the window lets pass anyway: its native window waits until the menu first opens.
        mainWindow_->setPanels({clipboardPanel_->panel(), translatePanel_->panelWindow()});
        if (mainEngine()->isReady())
            showMainWindow();
        else
            connect(mainEngine(), &EngineHost::ready, this, &AppDelegate::showMainWindow,
                    Qt::SingleShotConnection);
    };
    if (!LaunchSequence::run(*hotkeyManager_, steps))
        return false;
    updater_->startScheduledChecks();
    return true;
}

void AppDelegate::presentMainWindow() {
    if (!mainWindow_ || !mainEngine()->isReady())
        return;
    mainWindow_->show();
    mainWindow_->raise();
    mainWindow_->requestActivate();
}

void AppDelegate::watchEngine(EngineHost& engine) {
    connect(
        &engine, &EngineHost::failed, QCoreApplication::instance(),
        [] { QCoreApplication::exit(1); }, Qt::QueuedConnection);
}

void AppDelegate::showMainWindow() {
    connect(
        mainWindow_.get(), &QQuickWindow::frameSwapped, this,
        [this] {
            qCInfo(lcStartup).noquote() << "[Startup] primer fotograma de la ventana principal";
            // The microphone's library and server: after the frame that waits for nothing else.
            QMetaObject::invokeMethod(audioInput_.get(), &PulseAudioInput::start,
                                      Qt::QueuedConnection);
            emit mainWindowShown();
        },
        Qt::SingleShotConnection);
    presenter_->present();
}

} // namespace zorvik
