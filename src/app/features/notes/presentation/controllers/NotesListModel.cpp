#include "app/features/notes/presentation/controllers/NotesListModel.h"

namespace zorvik {
namespace {

QVariant nullable(const auto& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

} // namespace

void NotesListModel::setNotes(const QList<Note>& notes) {
    const int before = count();
    beginResetModel();
    notes_ = notes;
    endResetModel();
    if (before != count())
        emit countChanged();
}

int NotesListModel::rowCount(const QModelIndex& parent) const {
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
    case RawRole:
        return nullable(note.raw());
    case CreatedAtRole:
        return nullable(note.createdAt());
    default:
        return {};
    }
}

QHash<int, QByteArray> NotesListModel::roleNames() const {
    return {{IdRole, "noteId"}, {TitleRole, "title"}, {ContentRole, "content"},
            {TagsRole, "tags"}, {RawRole, "raw"},     {CreatedAtRole, "createdAt"}};
}

} // namespace zorvik
