/*
 * Presents the filtered clipboard entries to QML as one row per entry, and data() works out each
 * card's texts from that entry only when a role is asked for. setEntries takes a new listing and
 * records a single "now" for all of its cards. It then tries update(), which removes and inserts
 * only the rows that differ between the old and new lists. If update() fails, it resets the whole
 * model instead. countChanged fires only when the number of rows ends up different.
 */
#include "app/features/clipboard_history/presentation/ClipboardEntryListModel.h"

#include "app/features/clipboard_history/domain/ClipboardSubAction.h"
#include "app/features/clipboard_history/presentation/ClipboardEntryFormat.h"

#include <QSet>
#include <QUrl>

namespace zorvik {

namespace {

// A missing or empty path gives an empty QUrl, which HasImageRole then reads as "no picture".
QUrl fileUrl(const std::optional<QString>& path) {
    return path && !path->isEmpty() ? QUrl::fromLocalFile(*path) : QUrl();
}

// The picture of an image or file card: the thumbnail first, an image its full file otherwise.
QUrl imageUrl(const ClipboardEntry& entry) {
    if (entry.thumbnailPath)
        return fileUrl(entry.thumbnailPath);
    return entry.kind == ClipboardEntryKind::image ? fileUrl(entry.imageBlobPath) : QUrl();
}

// One map per sub-action, in the order clipboardSubActionsFor gives for the kind; the action
// travels as its int, the number tapSubAction accepts back.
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

ClipboardEntryListModel::ClipboardEntryListModel(Clock& clock, QObject* parent)
    : QAbstractListModel(parent), clock_(clock) {}

void ClipboardEntryListModel::setEntries(QList<ClipboardEntry> entries) {
    const int before = count();
    // Set before update() so that its closing MetaLineRole refresh, and any reset, measures every
    // card against this listing's moment.
    listedAt_ = clock_.utcNow();
    // When update() gives up, the rows may be half changed; the reset replaces them all with the
    // new list.
    if (!update(entries)) {
        beginResetModel();
        entries_ = std::move(entries);
        endResetModel();
    }
    if (count() != before)
        emit countChanged();
}

// A keystroke in the search field narrows or widens the list within one history: removing and
// inserting only the rows that differ keeps the other cards instead of building every card
// again. False, with the rows possibly half updated, when the lists are not in one order.
bool ClipboardEntryListModel::update(const QList<ClipboardEntry>& entries) {
    // Any new entry without an id makes matching impossible, so this returns false before a single
    // row is touched.
    QSet<qint64> kept;
    for (const ClipboardEntry& entry : entries) {
        if (!entry.id)
            return false;
        kept.insert(*entry.id);
    }
    // Walks backwards so that removing a run does not shift the rows still to visit. Example: old
    // ids [5,4,3,2], new [5,2]: row 3 (id 2) is kept; row 2 (id 3) is not, first walks back to row
    // 1 (id 4), rows 1–2 go in one call, and the loop resumes at row 0 (id 5), which is kept.
    for (int row = count() - 1; row >= 0; --row) {
        if (!entries_[row].id)
            return false;
        if (kept.contains(*entries_[row].id))
            continue;
        int first = row;
        // Stops at an entry without an id, leaving it to the next pass, which returns false.
        while (first > 0 && entries_[first - 1].id && !kept.contains(*entries_[first - 1].id))
            --first;
        beginRemoveRows({}, first, row);
        entries_.remove(first, row - first + 1);
        endRemoveRows();
        row = first;
    }
    // Forward merge: a matching id keeps the row, replacing it only if it changed. Otherwise the
    // run of new entries before the next match is inserted at once. Example: rows [5,2], new
    // [7,5,3,2]: 7 goes in at row 0, 5 matches, 3 goes in at row 2, 2 matches, ending with row 4
    // of 4.
    int row = 0;
    for (qsizetype next = 0; next < entries.size();) {
        if (row < count() && entries_[row].id == entries[next].id) {
            if (entries_[row] != entries[next]) {
                entries_[row] = entries[next];
                emit dataChanged(index(row), index(row));
            }
            ++row;
            ++next;
            continue;
        }
        qsizetype end = next;
        // Once the old rows are used up, every remaining new entry joins this run and is appended.
        while (end < entries.size() && (row >= count() || entries_[row].id != entries[end].id))
            ++end;
        beginInsertRows({}, row, row + int(end - next) - 1);
        for (qsizetype i = next; i < end; ++i)
            entries_.insert(row + (i - next), entries[i]);
        endInsertRows();
        row += int(end - next);
        next = end;
    }
    // Rows left over mean the two lists disagree on order. Example: rows [5,2], new [2,5]: 2 is
    // inserted before 5, giving [2,5,2]; 5 matches; the input ends at row 2 of 3, so this returns
    // false.
    if (row != count())
        return false;
    // The times are relative to the new listing.
    if (count() > 0)
        emit dataChanged(index(0), index(count() - 1), {MetaLineRole});
    return true;
}

int ClipboardEntryListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: a valid parent has no children.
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
        // Derived from the same URL as ImageUrlRole, so the two roles never disagree.
        return !imageUrl(entry).isEmpty();
    case FileNameRole:
        return ClipboardEntryFormat::fileName(entry.filePath);
    case SourceIconUrlRole:
        return fileUrl(entry.sourceAppIconPath);
    case IsUniversalRole:
        return entry.isUniversalClipboard();
    case MetaLineRole:
        // listedAt_ rather than the clock, so every card of one listing is measured from the same
        // moment.
        return ClipboardEntryFormat::metaLine(entry, listedAt_);
    case ActionsRole:
        return actions(entry.kind);
    default:
        return {};
    }
}

// The names QML delegates bind to; each must pair with the Role that data() answers.
QHash<int, QByteArray> ClipboardEntryListModel::roleNames() const {
    return {{KindRole, "kind"},
            {TextRole, "text"},
            {ImageUrlRole, "imageUrl"},
            {HasImageRole, "hasImage"},
            {FileNameRole, "fileName"},
            {SourceIconUrlRole, "sourceIconUrl"},
            {IsUniversalRole, "isUniversal"},
            {MetaLineRole, "metaLine"},
            {ActionsRole, "actions"}};
}

} // namespace zorvik
