#pragma once

#include "ground/async/Clock.h"

#include <QObject>

#include <chrono>

class QNetworkReply;

namespace zorvik {

// An overall deadline and a body cap on one network reply. Qt's own transfer time-out starts
// again with every byte, so a server that trickles holds a request for ever; and Qt keeps an
// unread body in memory however long it grows. Either way the reply is aborted and finishes.
class BoundedReply : public QObject {
    Q_OBJECT
public:
    enum class Outcome { running, finished, timedOut, tooLarge };

    // Lives as the reply's child. bodyCap is the most the caller will read; 0 when only the
    // status matters: the reply is then aborted as soon as its headers are in.
    static BoundedReply* watch(QNetworkReply* reply, Clock& clock,
                               std::chrono::milliseconds deadline, qint64 bodyCap);

    Outcome outcome() const { return outcome_; }
    // The status of the last headers that arrived; 0 when none did.
    int status() const { return status_; }
    // What went wrong, for a message: "timed out", "sent more than N bytes", or empty.
    QString problem() const;

private:
    BoundedReply(QNetworkReply* reply, qint64 bodyCap);
    void onHeaders();
    void checkBody();
    void stop(Outcome outcome);

    QNetworkReply* reply_;
    qint64 bodyCap_;
    TimerHandle deadline_;
    Outcome outcome_ = Outcome::running;
    int status_ = 0;
};

} // namespace zorvik
