#include "runner/panels/TranslatePanelController.h"

#include "channel/CardFrames.h"
#include "channel/ChannelArguments.h"
#include "channel/MenuMethods.h"
#include "channel/TranslateKeys.h"
#include "channel/TranslateRequest.h"
#include "channel/TranslateShow.h"
#include "ground/logging/LogCategories.h"
#include "platform/UrlOpener.h"
#include "runner/channel/HostMethodRouter.h"
#include "runner/panels/PanelMask.h"
#include "runner/panels/TranslateCardBackdrop.h"
#include "runner/panels/TranslatePanelWindow.h"
#include "runner/relays/TelemetryRelay.h"
#include "runner/relays/TranslationRelay.h"
#include "runner/windows/EngineHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace zorvik {

namespace {

const char* boolWord(bool value) {
    return value ? "true" : "false";
}

// Only web and mail links leave the panel.
bool isPanelLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "http" || scheme == "https" || scheme == "mailto");
}

MethodResult badArgs(const char* message) {
    return MethodResult::error(ChannelErrorCode::BadArgs, QString::fromUtf8(message));
}

} // namespace

TranslatePanelController::TranslatePanelController(const PlatformServices& platform,
                                                   TranslationRelay& relay,
                                                   TelemetryRelay& telemetry, Actions actions,
                                                   Clock& clock, QObject* parent)
    : QObject(parent), platform_(platform), relay_(relay), telemetry_(telemetry),
      actions_(std::move(actions)), clock_(clock) {}

TranslatePanelController::~TranslatePanelController() {
    // A window going away reports a loss of focus: no hide may run on a half-destroyed panel.
    disconnect(qGuiApp, nullptr, this, nullptr);
    if (panel_)
        disconnect(panel_.get(), nullptr, this, nullptr);
    engine_.reset(); // it draws into the panel
}

bool TranslatePanelController::initialize() {
    if (isInitialized_)
        return true;
    qCInfo(lcTranslate) << "[Translate] initialize() start";
    panel_ = std::make_unique<TranslatePanelWindow>();
    engine_ =
        std::make_unique<EngineHost>(QStringLiteral("translateMain"), panel_.get(), platform_);
    HostMethodRouter chain;
    for (const HostMethodHandler& handler : actions_.leadingHandlers)
        chain.add(handler);
    chain.add([self = QPointer<TranslatePanelController>(this)](
                  const MethodCall& call, const MethodChannel::Reply& answer) {
        return self && self->handle(call, answer);
    });
    chain.install(engine_->channel());
    relay_.panelChannel = &engine_->channel();
    if (viewHeld_)
        engine_->holdRootView();
    const bool started = engine_->start();
    qCInfo(lcTranslate).noquote() << "[Translate] engine.run(translateMain) ->"
                                  << boolWord(started);

    backdrop_ = new TranslateCardBackdrop(panel_->contentItem());
    mask_ = std::make_unique<PanelMask>(*panel_, compositing);
    connect(panel_.get(), &QWindow::activeChanged, this, [this] {
        if (panel_->isActive())
            send(MenuMethods::kTranslateFocusPanel);
        else
            panelDidResignKey();
    });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state != Qt::ApplicationActive)
                    appDidResignActive();
            });
    isInitialized_ = true;
    qCInfo(lcTranslate).noquote() << "[Translate] initialize() done — panel created:"
                                  << boolWord(panel_ != nullptr);
    return started;
}

void TranslatePanelController::holdView() {
    viewHeld_ = true;
}

void TranslatePanelController::buildView() {
    viewHeld_ = false;
    if (engine_)
        engine_->releaseRootView();
}

void TranslatePanelController::send(const char* method, const QVariant& arguments) {
    if (engine_)
        engine_->channel().invokeMethod(QString::fromLatin1(method), arguments);
}

void TranslatePanelController::prepareShow() {
    if (!viewHeld_)
        send(MenuMethods::kTranslatePanelWillShow);
}

void TranslatePanelController::buildViewAhead() {
    if (!viewHeld_)
        return;
    buildView();
    prepareShow();
}

void TranslatePanelController::showPanel(bool restore,
                                         std::optional<TranslateSource> restoreOrigin) {
    ++captureEpoch_;
    sessionOutcome_.reset();
    if (!restore)
        relay_.cancel();
    if (!panel_) {
        qCWarning(lcTranslate) << "[Translate] showPanel: panel nil → reintentando initialize()";
        initialize();
    }
    buildView();
    centreOnScreenUnderMouse();
    if (restore)
        endContentBlackout();
    else
        beginContentBlackout();
    lastShowAtMs_ = clock_.elapsedMs();
    panel_->show();
    focusPanel();
    if (restore)
        send(MenuMethods::kTranslateRestoreLast,
             restoreOrigin ? QVariant(QVariantMap{
                                 {TranslateKeys::kOrigin, translateSourceWord(*restoreOrigin)}})
                           : QVariant());
    else
        send(MenuMethods::kTranslatePanelShown);
    qCInfo(lcTranslate).noquote() << "[Translate] showPanel: visible="
                                  << boolWord(panel_->isVisible())
                                  << "key=" << boolWord(panel_->isActive());
}

void TranslatePanelController::centreOnScreenUnderMouse() {
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    QRect frame(QPoint(0, 0), TranslatePanelWindow::kCompactSize);
    if (screen)
        frame.moveCenter(screen->availableGeometry().center());
    panel_->setGeometry(frame);
}

void TranslatePanelController::focusPanel() {
    panel_->raise();
    panel_->requestActivate();
}

void TranslatePanelController::hidePanel(const QString& reason) {
    if (panel_ && panel_->isVisible())
        reportCompleted(currentMode, sessionOutcome_);
    orderOut(reason);
}

void TranslatePanelController::reportCompleted(TranslateMode mode,
                                               const std::optional<QString>& outcome) {
    telemetry_.track(QStringLiteral("ai_action_completed"),
                     {{QStringLiteral("mode"), translateModeWord(mode)},
                      {QStringLiteral("outcome"), outcome.value_or(QStringLiteral("dismissed"))}});
}

void TranslatePanelController::orderOut(const QString& reason) {
    qCInfo(lcTranslate).noquote() << "[Translate] hidePanel — motivo:" << reason;
    // The session ends with the panel: nothing may stream on into a hidden one.
    if (panel_ && panel_->isVisible())
        relay_.cancel();
    sessionOutcome_.reset();
    ++captureEpoch_;
    endContentBlackout();
    if (backdrop_)
        backdrop_->setVisible(false);
    followCard();
    if (panel_)
        panel_->hide();
}

// The panel goes before the paste lands: its session is reported once the paste-back answers,
// as pasted only when the paste reached the target.
void TranslatePanelController::pasteResult(const MethodChannel::Reply& answer) {
    QPointer<TranslatePanelController> self(this);
    auto wasShown = std::make_shared<bool>(false);
    actions_.pasteBack(
        [self, wasShown] {
            if (!self)
                return;
            *wasShown = self->panel_ && self->panel_->isVisible();
            self->orderOut(QStringLiteral("handlePaste (Paste exitoso)"));
        },
        [self, wasShown, mode = currentMode, answer](const MethodResult& result) {
            const bool pasted = result.kind == MethodResult::Kind::Success &&
                                result.value == QStringLiteral("pasted");
            if (self && *wasShown)
                self->reportCompleted(mode, pasted ? std::optional(QStringLiteral("pasted"))
                                                   : std::nullopt);
            answer(result);
        });
}

void TranslatePanelController::deliver(const std::optional<QString>& text, qint64 epoch,
                                       TranslateMode mode) {
    if (epoch != captureEpoch_) {
        qCInfo(lcTranslate).noquote()
            << QStringLiteral("[Translate] deliver: época obsoleta (%1 != %2) — descartando "
                              "captura tardía tras dismiss")
                   .arg(epoch)
                   .arg(captureEpoch_);
        relay_.cancel();
        return;
    }
    currentMode = mode;
    send(MenuMethods::kTranslateShow,
         TranslateShow{text.value_or(QString()), mode, TranslateSource::External}.toMap());
}

void TranslatePanelController::beginContentBlackout() {
    contentBlackedOut_ = true;
    panel_->contentItem()->setOpacity(0);
    // The failsafe of an older blackout does nothing.
    blackoutFailsafe_.stop();
    blackoutFailsafe_ =
        clock_.singleShot(
            kBlackoutFailsafe, this, [this] {
                if (!contentBlackedOut_)
                    return;
                qCInfo(lcTranslate)
                    << "[Translate] blackout: failsafe 250ms — revelando sin translatePanelReady";
                endContentBlackout();
            });
}

void TranslatePanelController::endContentBlackout() {
    blackoutFailsafe_.stop();
    if (!contentBlackedOut_)
        return;
    contentBlackedOut_ = false;
    if (panel_)
        panel_->contentItem()->setOpacity(1);
}

void TranslatePanelController::panelDidResignKey() {
    if (!panel_ || !panel_->isVisible())
        return;
    const bool appActive = QGuiApplication::applicationState() == Qt::ApplicationActive;
    if (appActive && lastShowAtMs_ && clock_.elapsedMs() - *lastShowAtMs_ < kResignGrace.count()) {
        qCInfo(lcTranslate)
            << "[Translate] panelDidResignKey: resign transitorio dentro de la gracia — "
               "reafirmando key";
        focusPanel();
        send(MenuMethods::kTranslateFocusPanel);
        return;
    }
    // With no window of its own focused, the toolkit may only be slow to hear where the focus
    // went, as in appDidResignActive.
    if (!appActive && actions_.ownWindowActive && actions_.ownWindowActive()) {
        qCInfo(lcTranslate) << "[Translate] panelDidResignKey: la ventana activa sigue siendo de "
                               "la app — panel queda";
        return;
    }
    if (mainWindow && QGuiApplication::focusWindow() == mainWindow) {
        qCInfo(lcTranslate) << "[Translate] panelDidResignKey: key pasó a la ventana de notas — "
                               "panel queda visible (overlay), generación continúa";
        return;
    }
    hidePanel(QStringLiteral("panelDidResignKey (click fuera / pérdida de foco genuina)"));
}

void TranslatePanelController::appDidResignActive() {
    if (!panel_ || !panel_->isVisible())
        return;
    // The toolkit calls the app inactive when the focus is slow to pass from one of its windows
    // to another, as it is at the panel's first show: only the window manager knows whether the
    // user turned to another application.
    if (actions_.ownWindowActive && actions_.ownWindowActive()) {
        qCInfo(lcTranslate) << "[Translate] appDidResignActive: la ventana activa sigue siendo "
                               "de la app — panel queda";
        return;
    }
    hidePanel(QStringLiteral("appDidResignActive (cambio a otra app)"));
}

void TranslatePanelController::setPanelWide(bool wide) {
    if (!panel_ || !panel_->isVisible())
        return;
    QSize size = wide ? TranslatePanelWindow::kWideSize : TranslatePanelWindow::kCompactSize;
    QScreen* screen = panel_->screen() ? panel_->screen() : QGuiApplication::primaryScreen();
    const QRect visible = screen ? screen->availableGeometry() : QRect();
    if (screen) {
        size = size.boundedTo(
            QSize(visible.width() - kScreenMargin, visible.height() - kScreenMargin));
    }
    const QRect frame = panel_->geometry();
    if (frame.size() == size)
        return;
    QRect target(QPoint(0, 0), size);
    target.moveCenter(frame.center());
    if (screen) {
        target.moveLeft(std::min(std::max(target.left(), visible.left()),
                                 visible.left() + visible.width() - size.width()));
        target.moveTop(std::min(std::max(target.top(), visible.top()),
                                visible.top() + visible.height() - size.height()));
    }
    panel_->setGeometry(target);
}

void TranslatePanelController::updateCardBlur(const QVariant& arguments) {
    if (!backdrop_) {
        qCWarning(lcTranslate) << "[Translate] cardBlur: host nil";
        return;
    }
    if (panel_->height() <= 0)
        return;
    // The panel has one card: the first rectangle, none when it lacks a numeric coordinate.
    const CardFrames frames = CardFrames::fromMap(arguments, CardFrames::kTranslateCornerRadius);
    if (frames.rects.isEmpty() || !frames.rects.first())
        backdrop_->setVisible(false);
    else
        backdrop_->show(*frames.rects.first(), frames.cornerRadius);
    followCard();
}

void TranslatePanelController::followCard() {
    if (!mask_ || !backdrop_)
        return;
    const QPainterPath card = backdrop_->outline();
    mask_->setCards(card.isEmpty() ? QList<QPainterPath>() : QList<QPainterPath>{card});
}

bool TranslatePanelController::handle(const MethodCall& call, const MethodChannel::Reply& answer) {
    const QString& method = call.method;
    const ChannelArguments args(call.arguments);
    if (method == MenuMethods::kTranslateRequest) {
        const std::optional<TranslateRequest> request =
            TranslateRequest::fromMapWithTextAndDirection(call.arguments);
        if (!request) {
            answer(badArgs("translateRequest requiere {text, direction}"));
            return true;
        }
        relay_.requestTranslation(*request);
    } else if (method == MenuMethods::kTranslateUpdateCardFrames) {
        updateCardBlur(call.arguments);
    } else if (method == MenuMethods::kTranslateSetPanelWide) {
        setPanelWide(args.boolean(TranslateKeys::kWide));
    } else if (method == MenuMethods::kTranslatePanelReady) {
        endContentBlackout();
    } else if (method == MenuMethods::kTranslateCancel) {
        relay_.cancel();
    } else if (method == MenuMethods::kTranslateHidePanel) {
        hidePanel(QStringLiteral("translateHidePanel (dismiss explícito: Esc / translateDismiss)"));
        if (actions_.activateRememberedApp)
            actions_.activateRememberedApp();
    } else if (method == MenuMethods::kTranslatePaste) {
        if (!actions_.isTrusted || !actions_.isTrusted() || !actions_.pasteBack) {
            answer(MethodResult::success(QStringLiteral("notTrusted")));
            return true;
        }
        pasteResult(answer);
        return true;
    } else if (method == MenuMethods::kTranslateAcceptToEditor) {
        sessionOutcome_ = QStringLiteral("accepted");
        relay_.acceptToEditor(args.string(TranslateKeys::kText));
    } else if (method == MenuMethods::kTranslateCheckAccessibility) {
        answer(MethodResult::success(actions_.isTrusted && actions_.isTrusted()));
        return true;
    } else if (method == MenuMethods::kTranslateRequestAccessibility) {
        qCInfo(lcTranslate) << "[Translate] se necesita XTEST en el servidor X para pegar";
    } else if (method == MenuMethods::kOpenUrl) {
        const QUrl url(ChannelArguments::stringValue(call.arguments).value_or(QString()),
                       QUrl::StrictMode);
        if (!isPanelLink(url)) {
            answer(badArgs("openUrl requiere una URL válida"));
            return true;
        }
        if (platform_.urlOpener)
            platform_.urlOpener->openUrl(url);
    } else {
        return false;
    }
    answer(MethodResult::success());
    return true;
}

} // namespace zorvik
