/*
 * Formats an entry's meta line from its source app, age and size. Ages are truncated to whole
 * units, and sizes use binary units with one decimal above bytes.
 */
#include "app/features/clipboard_history/presentation/ClipboardEntryFormat.h"

namespace zorvik::ClipboardEntryFormat {

QString relativeTime(const QDateTime& copiedAt, const QDateTime& now) {
    // For example, 125 s gives 2m ago and 7,199 s gives 1h ago. A copiedAt in the future gives a
    // negative count, which reads now.
    const qint64 seconds = copiedAt.secsTo(now);
    if (seconds < 60)
        return QStringLiteral("now");
    if (seconds < 3600)
        return QStringLiteral("%1m ago").arg(seconds / 60);
    if (seconds < 24 * 3600)
        return QStringLiteral("%1h ago").arg(seconds / 3600);
    return QStringLiteral("%1d ago").arg(seconds / (24 * 3600));
}

QString size(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    // 1,536 bytes reads 1.5 KB; 1,048,576 reads 1.0 MB.
    if (bytes >= 1024 * 1024)
        return QStringLiteral("%1 MB").arg(double(bytes) / (1024 * 1024), 0, 'f', 1);
    return QStringLiteral("%1 KB").arg(double(bytes) / 1024, 0, 'f', 1);
}

QString fileName(const std::optional<QString>& path) {
    if (!path)
        return QStringLiteral("File");
    // lastIndexOf returns -1 when there is no slash, so the whole path is kept.
    return path->mid(path->lastIndexOf(QLatin1Char('/')) + 1);
}

QString metaLine(const ClipboardEntry& entry, const QDateTime& now) {
    static const QString kDot = QStringLiteral("  ·  ");
    QString line = entry.sourceAppName.isEmpty() ? QStringLiteral("Unknown") : entry.sourceAppName;
    line += kDot + relativeTime(entry.copiedAt, now);
    if (entry.byteSize)
        line += kDot + size(*entry.byteSize);
    return line;
}

} // namespace zorvik::ClipboardEntryFormat
