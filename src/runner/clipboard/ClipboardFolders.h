#pragma once

#include <QString>

namespace zorvik {

// The three folders of clipboard files under the application data folder.
struct ClipboardFolders {
    QString blobs;  // captured images, "<UUID>.png"
    QString thumbs; // thumbnails, "<UUID>_thumb.png"
    QString icons;  // source application icons, "<application id>.png"

    // Creates the folders when missing, private to the user; a failure leaves them missing. An
    // empty data folder gives empty locations, under which nothing is written.
    static ClipboardFolders under(const QString& appDataDir);
    // A file in one of the folders; empty when the folder is.
    static QString file(const QString& folder, const QString& name);
};

} // namespace zorvik
