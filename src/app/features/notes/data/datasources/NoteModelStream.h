#pragma once

#include "app/core/utils/RowsChange.h"
#include "app/features/notes/data/models/NoteModel.h"

#include <QList>
#include <QObject>
#include <QString>

namespace zorvik {

using NoteModelsChange = RowsChange<NoteModel>;

// The data source's watch stream: first the whole table, then what each write changed.
// Destroying the stream ends the subscription.
class NoteModelStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void delivered(const zorvik::NoteModelsChange& change);
    void failed(const QString& message);
};

} // namespace zorvik
