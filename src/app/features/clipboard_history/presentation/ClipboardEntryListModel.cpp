#include "app/features/clipboard_history/presentation/ClipboardEntryListModel.h"

#include "app/features/clipboard_history/domain/ClipboardSubAction.h"
#include "app/features/clipboard_history/presentation/ClipboardEntryFormat.h"

#include <QUrl>

namespace zorvik {

namespace {

QUrl fileUrl(const std::optional<QString>& path) {
    return path && !path->isEmpty() ? QUrl::fromLocalFile(*path) : QUrl();
}

// The picture of an image or file card: the thumbnail first, an image its full file otherwise.
QUrl imageUrl(const ClipboardEntry& entry) {
    if (entry.thumbnailPath)
        return fileUrl(entry.thumbnailPath);
    return entry.kind == ClipboardEntryKind::image ? fileUrl(entry.imageBlobPath) : QUrl();
}

QVariantList actions(ClipboardEntryKind kind) {
    QVariantList rows;
    for (ClipboardSubAction action : clipboardSubActionsFor(kind)) {
        rows.append(QVariantMap{{"action", int(action)},
                                {"label", clipboardSubActionLabel(action)},
                                {"keyCap", clipboardSubActionKeyCap(action)}});
    }
    return rows;
}

} // namespace

ClipboardEntryListModel::ClipboardEntryListModel(Clock now, QObject* parent)
    : QAbstractListModel(parent), now_(std::move(now)) {
    if (!now_)
        now_ = [] { return QDateTime::currentDateTimeUtc(); };
}

void ClipboardEntryListModel::setEntries(QList<ClipboardEntry> entries) {
    const int before = count();
    beginResetModel();
    entries_ = std::move(entries);
    listedAt_ = now_();
    endResetModel();
    if (count() != before)
        emit countChanged();
}

int ClipboardEntryListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant ClipboardEntryListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const ClipboardEntry& entry = entries_[index.row()];
    switch (role) {
    case KindRole:
        return clipboardEntryKindName(entry.kind);
    case TextRole:
        return entry.text.value_or(QString());
    case ImageUrlRole:
        return imageUrl(entry);
    case HasImageRole:
        return !imageUrl(entry).isEmpty();
    case FileNameRole:
        return ClipboardEntryFormat::fileName(entry.filePath);
    case SourceAppNameRole:
        return entry.sourceAppName.isEmpty() ? QStringLiteral("Unknown") : entry.sourceAppName;
    case SourceIconUrlRole:
        return fileUrl(entry.sourceAppIconPath);
    case IsUniversalRole:
        return entry.isUniversalClipboard();
    case RelativeTimeRole:
        return ClipboardEntryFormat::relativeTime(entry.copiedAt, listedAt_);
    case SizeTextRole:
        return entry.byteSize ? ClipboardEntryFormat::size(*entry.byteSize) : QString();
    case ActionsRole:
        return actions(entry.kind);
    default:
        return {};
    }
}

QHash<int, QByteArray> ClipboardEntryListModel::roleNames() const {
    return {{KindRole, "kind"},
            {TextRole, "text"},
            {ImageUrlRole, "imageUrl"},
            {HasImageRole, "hasImage"},
            {FileNameRole, "fileName"},
            {SourceAppNameRole, "sourceAppName"},
            {SourceIconUrlRole, "sourceIconUrl"},
            {IsUniversalRole, "isUniversal"},
            {RelativeTimeRole, "relativeTime"},
            {SizeTextRole, "sizeText"},
            {ActionsRole, "actions"}};
}

} // namespace zorvik
