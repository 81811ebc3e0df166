#pragma once

#include <QObject>
#include <QThread>

#include <atomic>
#include <functional>

namespace zorvik {

// Runs posted work one item at a time, in the order posted, on a thread of its own with an
// event loop (so network replies and timers work there). When the queue finishes, items still
// waiting are dropped and the one running is waited for.
class SerialWorkQueue {
public:
    explicit SerialWorkQueue(const QString& label);
    ~SerialWorkQueue();

    void post(std::function<void()> work);

    // Drops what is still waiting, runs `last` on the queue's thread (to release what belongs
    // there), and stops the thread. Later posts are dropped.
    void finish(std::function<void()> last = {});

private:
    QThread thread_;
    QObject* context_; // lives on thread_; the target of every post
    std::atomic<bool> finished_{false};
};

} // namespace zorvik
