#include "platform/linux/QuickFileDialogs.h"

#include "platform/linux/FileDialogAnswer.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QPromise>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QUrl>

#include <memory>

namespace zorvik {

Q_LOGGING_CATEGORY(lcFileDialogs, "zorvik.files")

namespace {

// FileDialog.fileMode
constexpr int kOpenFile = 0;
constexpr int kOpenFiles = 1;
constexpr int kSaveFile = 2;

QUrl startFolder() {
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QFileInfo(documents).isDir() ? documents : QDir::homePath());
}

QStringList nameFilters(const QStringList& extensions) {
    if (extensions.isEmpty())
        return {};
    QStringList globs;
    for (const QString& extension : extensions)
        globs << QStringLiteral("*.") + extension;
    return {QStringLiteral("Notes (%1)").arg(globs.join(QLatin1Char(' ')))};
}

// A FileDialog of the view's own engine over the view's window; null when the view has neither.
QObject* createDialog(QObject* over, QVariantMap properties) {
    auto* item = qobject_cast<QQuickItem*>(over);
    QQmlEngine* engine = over ? qmlEngine(over) : nullptr;
    if (!item || !item->window() || !engine) {
        qCWarning(lcFileDialogs) << "[Files] no window to open a file dialog in";
        return nullptr;
    }
    QQmlComponent component(engine);
    component.setData("import QtQuick.Dialogs\n"
                      "FileDialog { options: FileDialog.DontUseNativeDialog }\n",
                      QUrl());
    properties.insert(QStringLiteral("parentWindow"),
                      QVariant::fromValue<QWindow*>(item->window()));
    properties.insert(QStringLiteral("currentFolder"), startFolder());
    QObject* dialog = component.createWithInitialProperties(properties);
    if (!dialog) {
        qCWarning(lcFileDialogs).noquote()
            << "[Files] the file dialog could not be built:" << component.errorString();
        return nullptr;
    }
    dialog->setObjectName(QString::fromLatin1(QuickFileDialogs::kObjectName));
    // Goes with the view should the view go first; the answer then is "cancelled".
    dialog->setParent(over);
    return dialog;
}

// Opens the dialog and resolves with what `read` takes from it once accepted, or with `none`.
// The dialog is deleted after its answer.
template <typename T, typename Read> QFuture<T> ask(QObject* dialog, Read read, T none) {
    auto promise = std::make_shared<QPromise<T>>();
    promise->start();
    QFuture<T> future = promise->future();
    if (!dialog) {
        promise->addResult(none);
        promise->finish();
        return future;
    }
    new FileDialogAnswer(dialog,
                         [promise, alive = QPointer<QObject>(dialog), read, none](bool accepted) {
                             promise->addResult(accepted && alive ? read(alive.data()) : none);
                             promise->finish();
                             if (alive)
                                 alive->deleteLater();
                         });
    QMetaObject::invokeMethod(dialog, "open");
    return future;
}

} // namespace

QFuture<std::optional<QString>> QuickFileDialogs::chooseSavePath(QObject* over,
                                                                 const SaveRequest& request) {
    QVariantMap properties{{QStringLiteral("title"), request.title},
                           {QStringLiteral("fileMode"), kSaveFile},
                           // Qt 6.4's own dialog labels its button "Open" in every mode.
                           {QStringLiteral("acceptLabel"), QStringLiteral("Save")},
                           {QStringLiteral("nameFilters"), nameFilters(request.extensions)}};
    if (!request.extensions.isEmpty())
        properties.insert(QStringLiteral("defaultSuffix"), request.extensions.first());
    QObject* dialog = createDialog(over, properties);
    if (dialog) {
        const QString folder = dialog->property("currentFolder").toUrl().toLocalFile();
        dialog->setProperty("selectedFile",
                            QUrl::fromLocalFile(QDir(folder).filePath(request.suggestedName)));
    }
    return ask<std::optional<QString>>(
        dialog,
        [](QObject* d) -> std::optional<QString> {
            const QString path = d->property("selectedFile").toUrl().toLocalFile();
            return path.isEmpty() ? std::nullopt : std::optional(path);
        },
        std::nullopt);
}

QFuture<QList<FileDialogs::ChosenFile>>
QuickFileDialogs::chooseFilesToOpen(QObject* over, const OpenRequest& request) {
    QObject* dialog =
        createDialog(over, {{QStringLiteral("title"), request.title},
                            {QStringLiteral("fileMode"), request.multiple ? kOpenFiles : kOpenFile},
                            {QStringLiteral("nameFilters"), nameFilters(request.extensions)}});
    return ask<QList<ChosenFile>>(
        dialog,
        [](QObject* d) {
            QList<ChosenFile> files;
            for (const QUrl& url : d->property("selectedFiles").value<QList<QUrl>>()) {
                const QString path = url.toLocalFile();
                if (!path.isEmpty())
                    files.append({QFileInfo(path).fileName(), path});
            }
            return files;
        },
        QList<ChosenFile>());
}

} // namespace zorvik
