#pragma once

#include "app/features/notes/domain/entities/Note.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zorvik {

// All notes as the notes controller last received them, one row a note.
class NotesListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the notes controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        IdRole = Qt::UserRole + 1,
        TitleRole,
        ContentRole,
        TagsRole,
        RawRole,
        CreatedAtRole
    };

    using QAbstractListModel::QAbstractListModel;

    void setNotes(const QList<Note>& notes);
    int count() const { return int(notes_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    QList<Note> notes_;
};

} // namespace zorvik
