#pragma once

#include <QObject>
#include <QString>

namespace zorvik {

// The answer of one generation: pieces in order, then exactly one of finished or failed.
// One reader; the reader ends its subscription with cancel() (or by dropping the stream), after
// which nothing more is emitted and the generation stops reading the answer. The producer holds
// the stream while it emits, so a reader may drop it from a slot.
class GenerationStream : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // The reader has gone away.
    void cancel() { closed_ = true; }
    bool isClosed() const { return closed_; }

    // The producer's side; each does nothing once the stream is closed.
    void add(const QString& text);
    void fail(const QString& message);
    void close();

signals:
    void piece(const QString& text);
    void finished();
    void failed(const QString& message);

private:
    bool closed_ = false;
};

} // namespace zorvik
