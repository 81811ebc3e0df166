#pragma once

#include "app/features/notes/data/models/NoteModel.h"

#include <QList>
#include <QObject>
#include <QString>

namespace zorvik {

// The data source's watch stream: every delivery is the whole table. Destroying the stream
// ends the subscription.
class NoteModelStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

signals:
    void delivered(const QList<zorvik::NoteModel>& models);
    void failed(const QString& message);
};

} // namespace zorvik
