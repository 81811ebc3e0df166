/*
 * Keeps notes_ sorted by ascending id so that each incremental change finds its row by binary
 * search. apply either resets the whole model or removes and then inserts or updates row by row,
 * emitting the matching fine-grained model signals; data and roleNames expose each note's fields
 * to QML under the role names below.
 */
#include "app/features/notes/presentation/controllers/NotesListModel.h"

#include <algorithm>

namespace zorvik {
namespace {

QVariant nullable(const auto& value) {
    // An absent optional becomes an invalid QVariant instead of a default value.
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

void NotesListModel::apply(const NotesChange& change) {
    const int before = count();
    // A whole delivery replaces everything with one reset instead of many row signals.
    if (change.whole) {
        beginResetModel();
        notes_ = change.rows;
        endResetModel();
    } else {
        // Removals run before writes, so a change that both removes and writes an id ends with the
        // written row present.
        for (qint64 id : change.removed)
            remove(id);
        for (const Note& note : change.rows)
            put(note);
    }
    // Example: one removal plus one insertion leaves the count equal, so no countChanged is sent.
    if (before != count())
        emit countChanged();
}

qsizetype NotesListModel::lowerBound(qint64 id) const {
    return std::lower_bound(
               notes_.cbegin(), notes_.cend(), id,
               [](const Note& note, qint64 wanted) { return note.id().value_or(0) < wanted; }) -
           notes_.cbegin();
}

void NotesListModel::put(const Note& note) {
    const qint64 id = note.id().value_or(0);
    // Example: ids 2, 5, 9 and a note with id 7 give row 2, which holds 9, so the note is inserted
    // there, giving 2, 5, 7, 9; a note with id 5 gives row 1 and replaces it.
    const qsizetype row = lowerBound(id);
    if (row < notes_.size() && notes_[row].id() == id) {
        notes_[row] = note;
        emit dataChanged(index(int(row)), index(int(row)));
        return;
    }
    beginInsertRows({}, int(row), int(row));
    notes_.insert(row, note);
    endInsertRows();
}

void NotesListModel::remove(qint64 id) {
    const qsizetype row = lowerBound(id);
    // An id not in the list is ignored.
    if (row >= notes_.size() || notes_[row].id() != id)
        return;
    beginRemoveRows({}, int(row), int(row));
    notes_.remove(row);
    endRemoveRows();
}

int NotesListModel::rowCount(const QModelIndex& parent) const {
    // A flat list: only the invisible root has rows.
    return parent.isValid() ? 0 : count();
}

QVariant NotesListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= count())
        return {};
    const Note& note = notes_.at(index.row());
    switch (role) {
    case IdRole:
        return nullable(note.id());
    case TitleRole:
        return note.title();
    case ContentRole:
        return note.content();
    case TagsRole:
        return nullable(note.tags());
    case CreatedAtRole:
        return nullable(note.createdAt());
    default:
        return {};
    }
}

QHash<int, QByteArray> NotesListModel::roleNames() const {
    return {{IdRole, "noteId"},
            {TitleRole, "title"},
            {ContentRole, "content"},
            {TagsRole, "tags"},
            {CreatedAtRole, "createdAt"}};
}

} // namespace zorvik
