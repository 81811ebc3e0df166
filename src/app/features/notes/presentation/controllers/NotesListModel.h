#pragma once

#include "app/features/notes/domain/entities/Note.h"
#include "app/features/notes/domain/repositories/NotesStream.h"

#include <QAbstractListModel>
#include <QQmlEngine>

namespace zorvik {

// All notes as the notes controller received them, one row a note, in ascending id order. A
// change of a few notes moves only their rows.
class NotesListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the notes controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role { IdRole = Qt::UserRole + 1, TitleRole, ContentRole, TagsRole, CreatedAtRole };

    using QAbstractListModel::QAbstractListModel;

    // The whole list replaced, or each written note put in place by id and each removed id's
    // row taken out.
    void apply(const NotesChange& change);
    const QList<Note>& notes() const { return notes_; }
    int count() const { return int(notes_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    // The row that holds the id, or where it would go.
    qsizetype lowerBound(qint64 id) const;
    void put(const Note& note);
    void remove(qint64 id);

    QList<Note> notes_;
};

} // namespace zorvik
