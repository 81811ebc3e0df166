#pragma once

#include "app/core/utils/RowsChange.h"
#include "app/features/notes/domain/entities/Note.h"

#include <QList>
#include <QObject>
#include <QString>

namespace zorvik {

using NotesChange = RowsChange<Note>;

// A watch stream of all notes: first the complete list, then the notes each write added,
// updated or removed. The notes come without their raw text. Destroying the stream ends the
// subscription.
class NotesStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void delivered(const zorvik::NotesChange& change);
    void failed(const QString& message);
};

} // namespace zorvik
