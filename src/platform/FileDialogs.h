#pragma once

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvik {

// The file choosers. Each opens inside the window of the view that asks (`over`: an object of
// that view, such as its root item), so the keyboard focus stays in the app, and resolves once
// the user answered. A cancelled chooser resolves with nothing.
class FileDialogs {
public:
    struct ChosenFile {
        QString name; // the file name alone
        QString path;
    };

    struct SaveRequest {
        QString title;
        QString suggestedName;
        QStringList extensions; // without the dot; empty: any file
    };

    struct OpenRequest {
        QString title;
        QStringList extensions;
        bool multiple = true;
    };

    virtual ~FileDialogs() = default;

    virtual QFuture<std::optional<QString>> chooseSavePath(QObject* over,
                                                           const SaveRequest& request) = 0;
    // Empty when cancelled.
    virtual QFuture<QList<ChosenFile>> chooseFilesToOpen(QObject* over,
                                                         const OpenRequest& request) = 0;
};

} // namespace zorvik
