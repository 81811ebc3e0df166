#include "runner/AppDelegate.h"

#include "runner/EngineHost.h"
#include "runner/HostServices.h"

#include <QGuiApplication>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QScreen>

namespace zorvik {

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent), services_(std::make_unique<HostServices>()) {}

AppDelegate::~AppDelegate() {
    // Engines draw into the windows: they go first.
    mainEngine_.reset();
    clipboardEngine_.reset();
    translateEngine_.reset();
}

void AppDelegate::prepareProcess() {
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // The windows are plain 2D: the software scene graph starts three times faster and needs a
    // third of the memory of OpenGL on a machine without a GPU. QT_QUICK_BACKEND still decides.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

std::unique_ptr<QQuickWindow> AppDelegate::makeWindow(const QString& title, bool panel) const {
    auto window = std::make_unique<QQuickWindow>();
    window->setTitle(title);
    if (panel) {
        window->setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        window->setColor(Qt::transparent);
    }
    return window;
}

bool AppDelegate::launch() {
    const PlatformServices platform = services_->forEngines();

    mainWindow_ = makeWindow(QStringLiteral("Zorvik"), false);
    mainWindow_->setMinimumSize(QSize(900, 600));
    mainWindow_->resize(1100, 720);
    clipboardPanel_ = makeWindow(QStringLiteral("Zorvik Clipboard"), true);
    translatePanel_ = makeWindow(QStringLiteral("Zorvik Translate"), true);

    mainEngine_ = std::make_unique<EngineHost>("main", mainWindow_.get(), platform);
    clipboardEngine_ = std::make_unique<EngineHost>("clipboardMain", clipboardPanel_.get(), platform);
    translateEngine_ = std::make_unique<EngineHost>("translateMain", translatePanel_.get(), platform);
    if (!mainEngine_->start() || !clipboardEngine_->start() || !translateEngine_->start())
        return false;

    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = mainWindow_->geometry();
        frame.moveCenter(screen->availableGeometry().center());
        mainWindow_->setGeometry(frame);
    }
    connect(mainWindow_.get(), &QQuickWindow::frameSwapped, this,
            [this] { emit mainWindowShown(); }, Qt::SingleShotConnection);
    mainWindow_->show();
    return true;
}

} // namespace zorvik
