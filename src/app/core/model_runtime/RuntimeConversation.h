#pragma once

#include <QFuture>
#include <QObject>
#include <QString>

namespace zorvik {

// One conversation with the open model. After sendQuery the answer arrives as pieces, then
// exactly one of finished or failed. Signals are emitted on the thread that created the object;
// connect them before sendQuery, as the first piece may come before its future's continuation.
class RuntimeConversation : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Sends the whole prompt as one user message; resolves once it is accepted. Failures of the
    // answer itself (a prompt too long for the context, a decode error) arrive as failed.
    virtual QFuture<void> sendQuery(const QString& prompt) = 0;
    // Asks the running answer to end early; resolves once no more pieces will come.
    virtual QFuture<void> stop() = 0;
    // Releases the conversation; no signal is emitted afterwards.
    virtual void close() = 0;

signals:
    void piece(const QString& text);
    void finished();
    void failed(const QString& message);
};

} // namespace zorvik
