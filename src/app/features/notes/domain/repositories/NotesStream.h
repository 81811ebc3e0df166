#pragma once

#include "app/features/notes/domain/entities/Note.h"

#include <QList>
#include <QObject>
#include <QString>

namespace zorvik {

// A watch stream of all notes: every delivery is the complete list. Destroying the stream ends
// the subscription.
class NotesStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void delivered(const QList<zorvik::Note>& notes);
    void failed(const QString& message);
};

} // namespace zorvik
