#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

namespace zorvik {

// A ZIP archive in memory, through libzip; nothing is ever extracted to a path, so an entry name
// such as "../../x" is only a name.
class ZipArchive {
public:
    struct Entry {
        QString name;
        QByteArray data;
    };

    // Limits against archives built to exhaust memory.
    struct Limits {
        qsizetype maxEntries = 10'000 + 1; // ten thousand notes and their manifest
        qint64 maxEntrySize = 16 * 1024 * 1024;
        qint64 maxTotalSize = 256 * 1024 * 1024;
        qint64 maxRatio = 200; // uncompressed bytes per compressed byte
    };

    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    // Entries in order, names flagged UTF-8, each with Unix mode 0644.
    static QByteArray write(const QList<Entry>& entries);
    // Every entry in archive order; throws Error for a damaged archive or one over the limits.
    static QList<Entry> read(const QByteArray& bytes, const Limits& limits);
    static QList<Entry> read(const QByteArray& bytes);
};

} // namespace zorvik
