#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace zorvik {

// What the preview shows of one file: the image, the start of the text, or else the file's
// name, size and type. Only regular files are read, and never more than the caps below.
struct QuickLookContent {
    enum class Kind { image, text, summary };

    static constexpr qint64 kMaxTextBytes = 64 * 1024;
    static constexpr int kMaxImageDimension = 1600;

    Kind kind = Kind::summary;
    QString path;
    QString name;
    qint64 byteSize = -1; // -1 when the file could not be looked at
    QString typeName;     // the file type as the desktop describes it
    QString iconName;     // the theme icon of that type
    QImage image;         // scaled down to fit kMaxImageDimension
    QString text;
    bool truncated = false;

    // Works on any thread.
    static QuickLookContent load(const QString& path);
};

} // namespace zorvik
