#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <utility>

struct xcb_connection_t;

namespace zorvik::test {

// Another X client owning the CLIPBOARD selection with fixed data for several targets at once,
// which one xclip cannot offer; or one target sent incrementally, as slowly and as much as a
// test likes. It serves requests on its own connection and thread.
class X11SelectionOwner {
public:
    using Targets = QList<std::pair<QByteArray, QByteArray>>; // target name, data

    // One target offered through the incremental protocol: totalBytes of `fill`, in pieces of
    // pieceBytes, each sent `pause` after the reader took the previous one. Like most owners, it
    // finishes a transfer it has begun even when another client has taken the selection since.
    struct Trickle {
        QByteArray target;
        qint64 totalBytes = 0;
        qint64 pieceBytes = 1;
        std::chrono::milliseconds pause{0};
        char fill = 'x';
    };

    explicit X11SelectionOwner(const Targets& targets, std::optional<Trickle> trickle = {});
    // Owns the selection named ("PRIMARY", say). One that serves no data, only its list of
    // targets, leaves every reader of a target waiting, as a hung application does.
    X11SelectionOwner(const QByteArray& selection, const Targets& targets, bool servesData = true);
    ~X11SelectionOwner();

    X11SelectionOwner(const X11SelectionOwner&) = delete;
    X11SelectionOwner& operator=(const X11SelectionOwner&) = delete;

    // True when the selection was taken.
    bool owns() const { return owns_; }
    // How many incremental transfers a reader has begun.
    int transfersStarted() const { return transfersStarted_; }
    // How many times a reader has asked for the list of targets.
    int targetListsServed() const { return targetListsServed_; }

private:
    void own(const QByteArray& selection, const Targets& targets);
    quint32 intern(const QByteArray& name) const;
    void serve();
    void answer(const void* request);
    bool startTrickle(const void* request, quint32 property);
    void continueTrickle(const void* event);
    void sendDuePiece();

    xcb_connection_t* connection_ = nullptr;
    quint32 window_ = 0;
    quint32 clipboard_ = 0; // the selection owned
    bool servesData_ = true;
    quint32 targetsAtom_ = 0;
    QList<std::pair<quint32, QByteArray>> targets_;
    bool owns_ = false;
    std::optional<Trickle> trickle_;
    quint32 trickleTarget_ = 0;
    quint32 incrAtom_ = 0;
    // The running incremental transfer.
    quint32 requestor_ = 0;
    quint32 requestorProperty_ = 0;
    qint64 sent_ = 0;
    bool finished_ = true;
    std::optional<std::chrono::steady_clock::time_point> pieceDue_;
    std::atomic<int> transfersStarted_ = 0;
    std::atomic<int> targetListsServed_ = 0;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

} // namespace zorvik::test
