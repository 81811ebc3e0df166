#include "platform/linux/QuickFileDialogs.h"

#include "ground/logging/LogCategories.h"
#include "platform/linux/FileChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>

#include <memory>

namespace zorvik {

namespace {

QString startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

// Opens a chooser over the view's window and hands its answer (empty: cancelled) to `done` once:
// also when the view goes first. The chooser is deleted after its answer.
void openChooser(QObject* over, const FileChooser::Setup& setup,
                 std::function<void(const QStringList&)> done) {
    auto* item = qobject_cast<QQuickItem*>(over);
    QQmlEngine* engine = over ? qmlEngine(over) : nullptr;
    if (!item || !item->window() || !engine) {
        qCWarning(lcFiles) << "[Files] no window to open a file dialog in";
        done({});
        return;
    }
    // The engine keeps the compiled file by its address: built once, however often opened.
    QQmlComponent component(engine,
                            QUrl(QStringLiteral("qrc:/zorvik/platform/FileChooserDialog.qml")));
    auto* chooser = new FileChooser(setup);
    QObject* popup = component.createWithInitialProperties(
        {{QStringLiteral("chooser"), QVariant::fromValue<QObject*>(chooser)},
         {QStringLiteral("parent"), QVariant::fromValue(item->window()->contentItem())}});
    if (!popup) {
        qCWarning(lcFiles).noquote()
            << "[Files] the file dialog could not be built:" << component.errorString();
        delete chooser;
        done({});
        return;
    }
    QQmlEngine::setObjectOwnership(popup, QQmlEngine::CppOwnership);
    popup->setObjectName(QString::fromLatin1(QuickFileDialogs::kObjectName));
    popup->setParent(over); // goes with the view should the view go first
    chooser->setParent(popup);
    auto answer = std::make_shared<std::function<void(const QStringList&)>>(std::move(done));
    const QPointer<QQuickItem> focused = item->window()->activeFocusItem();
    QObject::connect(chooser, &FileChooser::finished, popup,
                     [answer, popup, focused](const QStringList& paths) {
                         if (auto handler = std::exchange(*answer, nullptr))
                             handler(paths);
                         QMetaObject::invokeMethod(popup, "close");
                         popup->deleteLater();
                         if (focused)
                             focused->forceActiveFocus();
                     });
    QObject::connect(chooser, &QObject::destroyed, [answer] {
        if (auto handler = std::exchange(*answer, nullptr))
            handler({});
    });
    QMetaObject::invokeMethod(popup, "open");
}

} // namespace

QFuture<std::optional<QString>> QuickFileDialogs::chooseSavePath(QObject* over,
                                                                 const SaveRequest& request) {
    auto promise = std::make_shared<QPromise<std::optional<QString>>>();
    promise->start();
    openChooser(
        over,
        {request.title, true, false, request.extensions, startFolder(), request.suggestedName},
        [promise](const QStringList& paths) {
            promise->addResult(paths.isEmpty() ? std::nullopt : std::optional(paths.first()));
            promise->finish();
        });
    return promise->future();
}

QFuture<QList<FileDialogs::ChosenFile>>
QuickFileDialogs::chooseFilesToOpen(QObject* over, const OpenRequest& request) {
    auto promise = std::make_shared<QPromise<QList<ChosenFile>>>();
    promise->start();
    openChooser(over,
                {request.title, false, request.multiple, request.extensions, startFolder(), {}},
                [promise](const QStringList& paths) {
                    QList<ChosenFile> files;
                    for (const QString& path : paths)
                        files.append({QFileInfo(path).fileName(), path});
                    promise->addResult(files);
                    promise->finish();
                });
    return promise->future();
}

} // namespace zorvik
