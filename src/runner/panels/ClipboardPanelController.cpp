#include "runner/panels/ClipboardPanelController.h"

#include "channel/ChannelArguments.h"
#include "channel/MenuMethods.h"
#include "ground/logging/LogCategories.h"
#include "platform/FileManager.h"
#include "platform/FrontmostApplication.h"
#include "platform/Pasteboard.h"
#include "platform/UrlOpener.h"
#include "platform/WindowActivation.h"
#include "runner/channel/HostMethodRouter.h"
#include "runner/clipboard/ClipboardMonitor.h"
#include "runner/panels/CardBackdrop.h"
#include "runner/panels/ClipboardEntryWriter.h"
#include "runner/panels/PanelMask.h"
#include "runner/panels/WindowDrag.h"
#include "runner/paste/PasteBack.h"
#include "runner/paste/PasteTarget.h"
#include "runner/quicklook/QuickLookCoordinator.h"
#include "runner/windows/EngineHost.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

namespace zorvik {

namespace {

namespace M = MenuMethods;

MethodResult badArgs(const char* message) {
    return MethodResult::error(ChannelErrorCode::BadArgs, QString::fromUtf8(message));
}

// Only web and file-transfer links leave the history for the desktop, as the App decides too.
bool isOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == "http" || scheme == "https" || scheme == "ftp");
}

QScreen* screenUnderMouse() {
    if (QScreen* screen = QGuiApplication::screenAt(QCursor::pos()))
        return screen;
    return QGuiApplication::primaryScreen();
}

} // namespace

ClipboardPanelController::ClipboardPanelController(Services services, QObject* parent)
    : QObject(parent), services_(std::move(services)) {
    buildPanel();
}

// The engine draws into the panel: it goes first.
ClipboardPanelController::~ClipboardPanelController() {
    engine_.reset();
}

bool ClipboardPanelController::initialize() {
    if (engine_)
        return true;
    qCInfo(lcClipboardPanel).noquote() << "[Clipboard] initialize() start";

    engine_ = std::make_unique<EngineHost>(QStringLiteral("clipboardMain"), panel_.get(),
                                           services_.platform);
    HostMethodRouter chain;
    for (const HostMethodHandler& handler : services_.leadingHandlers)
        chain.add(handler);
    QPointer<ClipboardPanelController> self(this);
    chain.add([self](const MethodCall& call, const MethodChannel::Reply& answer) {
        return self && self->handle(call, answer);
    });
    chain.install(engine_->channel());
    qCInfo(lcClipboardPanel).noquote() << "[Clipboard] canal listo";

    if (viewHeld_)
        engine_->holdRootView();
    const bool started = engine_->start();
    qCInfo(lcClipboardPanel).noquote()
        << "[Clipboard] engine.run(clipboardMain) ->" << (started ? "true" : "false");

    services_.monitor.methodChannel = &engine_->channel();
    services_.monitor.start();
    qCInfo(lcClipboardPanel).noquote() << "[Clipboard] monitor iniciado";
    qCInfo(lcClipboardPanel).noquote() << "[Clipboard] initialize() done — panel created: true";
    return started;
}

void ClipboardPanelController::holdView() {
    viewHeld_ = true;
}

void ClipboardPanelController::buildView() {
    viewHeld_ = false;
    if (engine_)
        engine_->releaseRootView();
}

void ClipboardPanelController::buildPanel() {
    panel_ = std::make_unique<QQuickWindow>();
    panel_->setTitle(QStringLiteral("Zorvik Clipboard"));
    panel_->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel_->setColor(Qt::transparent);
    panel_->resize(kPanelSize);
    backdrop_ = new CardBackdrop(panel_->contentItem());
    backdrop_->setSize(panel_->contentItem()->size());
    connect(panel_->contentItem(), &QQuickItem::widthChanged, backdrop_,
            [this] { backdrop_->setWidth(panel_->contentItem()->width()); });
    connect(panel_->contentItem(), &QQuickItem::heightChanged, backdrop_,
            [this] { backdrop_->setHeight(panel_->contentItem()->height()); });
    mask_ = std::make_unique<PanelMask>(*panel_, services_.compositing);
    drag_ = std::make_unique<WindowDrag>(*panel_);
    connect(panel_.get(), &QWindow::activeChanged, this,
            &ClipboardPanelController::panelActiveChanged);
    qCInfo(lcClipboardPanel).noquote() << "[Clipboard] panel construido" << panel_->size();
}

CardBackdrop* ClipboardPanelController::backdrop() const {
    return backdrop_;
}

void ClipboardPanelController::rememberFrontmost() {
    services_.pasteTarget.rememberFrontmost(services_.frontmost.current());
}

void ClipboardPanelController::showPanel() {
    if (!panel_) {
        qCWarning(lcClipboardPanel).noquote() << "[Clipboard] showPanel: panel nil";
        return;
    }
    buildView();
    // While the panel is up, the application in front is this one.
    if (!panel_->isVisible())
        rememberFrontmost();
    QRect frame(QPoint(0, 0), kPanelSize);
    if (QScreen* screen = screenUnderMouse())
        frame.moveCenter(screen->availableGeometry().center());
    panel_->setGeometry(frame);
    announceOnActive_ = true;
    panel_->show();
    panel_->raise();
    panel_->requestActivate();
    qCInfo(lcClipboardPanel).noquote() << "[Clipboard] showPanel: visible=" << panel_->isVisible()
                                       << "frame=" << panel_->geometry();
    if (panel_->isActive())
        panelActiveChanged();
}

void ClipboardPanelController::hidePanel() {
    if (!panel_)
        return;
    announceOnActive_ = false;
    drag_->end();
    panel_->hide();
    backdrop_->hideAll();
    mask_->setCards({});
}

void ClipboardPanelController::updateCards(const QVariant& arguments) {
    backdrop_->update(arguments);
    mask_->setCards(backdrop_->outlines());
}

void ClipboardPanelController::panelActiveChanged() {
    if (panel_->isActive()) {
        // The App resets its query and relists only once the panel can take keys.
        if (announceOnActive_ && engine_) {
            announceOnActive_ = false;
            engine_->channel().invokeMethod(M::kClipboardPanelShown);
        }
        return;
    }
    drag_->end();
    if (!quickLookActive_ && panel_->isVisible())
        hidePanel();
}

bool ClipboardPanelController::handle(const MethodCall& call, const MethodChannel::Reply& answer) {
    const QString& method = call.method;
    if (method == M::kClipboardHidePanel) {
        hidePanel();
        if (const auto& target = services_.pasteTarget.application())
            services_.activation.requestActivation(target->window);
        answer(MethodResult::success());
    } else if (method == M::kClipboardUpdateCardFrames) {
        updateCards(call.arguments);
        answer(MethodResult::success());
    } else if (method == M::kClipboardStartWindowDrag) {
        drag_->start();
        answer(MethodResult::success());
    } else if (method == M::kClipboardRememberFrontmost) {
        rememberFrontmost();
        answer(MethodResult::success());
    } else if (method == M::kClipboardSetPasteboard) {
        setPasteboard(call.arguments, answer);
    } else if (method == M::kClipboardPaste) {
        if (!ChannelArguments(call.arguments).isMap()) {
            answer(badArgs("clipboardPaste requiere un mapa"));
            return true;
        }
        QPointer<ClipboardPanelController> self(this);
        services_.pasteBack.run(
            [self] {
                if (self)
                    self->hidePanel();
            },
            answer);
    } else if (method == M::kClipboardCheckAccessibility) {
        answer(MethodResult::success(services_.pasteBack.isTrusted()));
    } else if (method == M::kClipboardRequestAccessibility) {
        qCInfo(lcClipboardPanel).noquote()
            << "[Clipboard] permiso pedido: el servidor X no ofrece XTEST, no se puede pegar";
        answer(MethodResult::success());
    } else if (method == M::kClipboardShowInFinder) {
        const std::optional<QString> path = ChannelArguments::stringValue(call.arguments);
        if (!path) {
            answer(badArgs("clipboardShowInFinder requiere un String"));
            return true;
        }
        if (!services_.fileManager.revealFile(*path))
            qCWarning(lcClipboardPanel).noquote()
                << "[Clipboard] ningún gestor de archivos respondió";
        answer(MethodResult::success());
    } else if (method == M::kClipboardQuickLook) {
        quickLook(call.arguments, answer);
    } else if (method == M::kClipboardOpenUrl || method == M::kOpenUrl) {
        openUrl(call.arguments, answer);
    } else {
        return false;
    }
    return true;
}

void ClipboardPanelController::setPasteboard(const QVariant& arguments,
                                             const MethodChannel::Reply& answer) {
    if (!ChannelArguments(arguments).isMap()) {
        answer(badArgs("clipboardSetPasteboard requiere un mapa"));
        return;
    }
    Pasteboard* pasteboard = services_.platform.pasteboard;
    const PasteboardWrite request = PasteboardWrite::fromMap(arguments);
    // The content is decided before anything is written: with nothing to write, the pasteboard
    // keeps what the user had on it.
    if (!pasteboard || !ClipboardEntryWriter(*pasteboard).write(request)) {
        answer(MethodResult::error(ChannelErrorCode::NothingToWrite,
                                   QStringLiteral("clipboardSetPasteboard: nada que escribir")));
        return;
    }
    services_.monitor.ignoreNextChangeCount = pasteboard->changeCount();
    answer(MethodResult::success());
}

void ClipboardPanelController::quickLook(const QVariant& argument,
                                         const MethodChannel::Reply& answer) {
    const std::optional<QString> path = ChannelArguments::stringValue(argument);
    if (!path) {
        answer(badArgs("clipboardQuickLook requiere un String"));
        return;
    }
    quickLookActive_ = true;
    QPointer<ClipboardPanelController> self(this);
    services_.quickLook.onPanelClosed = [self] {
        if (self)
            self->restoreAfterQuickLook();
    };
    services_.quickLook.present(*path, panel_.get());
    answer(MethodResult::success());
}

void ClipboardPanelController::restoreAfterQuickLook() {
    quickLookActive_ = false;
    if (panel_ && panel_->isVisible()) {
        panel_->raise();
        panel_->requestActivate();
    }
}

void ClipboardPanelController::openUrl(const QVariant& argument,
                                       const MethodChannel::Reply& answer) {
    const QUrl url(ChannelArguments::stringValue(argument).value_or(QString()), QUrl::StrictMode);
    if (!isOpenableLink(url)) {
        answer(badArgs("openUrl requiere una URL válida"));
        return;
    }
    UrlOpener* opener = services_.platform.urlOpener;
    if (!opener || !opener->openUrl(url))
        qCWarning(lcClipboardPanel).noquote() << "[Clipboard] no se pudo abrir la URL";
    answer(MethodResult::success());
}

} // namespace zorvik
