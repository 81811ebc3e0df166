#pragma once

#include <QByteArray>
#include <QList>

#include <atomic>
#include <thread>
#include <utility>

struct xcb_connection_t;

namespace zorvik::test {

// Another X client owning the CLIPBOARD selection with fixed data for several targets at once,
// which one xclip cannot offer. It serves requests on its own connection and thread.
class X11SelectionOwner {
public:
    using Targets = QList<std::pair<QByteArray, QByteArray>>; // target name, data

    explicit X11SelectionOwner(const Targets& targets);
    ~X11SelectionOwner();

    X11SelectionOwner(const X11SelectionOwner&) = delete;
    X11SelectionOwner& operator=(const X11SelectionOwner&) = delete;

    // True when the selection was taken.
    bool owns() const { return owns_; }

private:
    quint32 intern(const QByteArray& name) const;
    void serve();
    void answer(const void* request);

    xcb_connection_t* connection_ = nullptr;
    quint32 window_ = 0;
    quint32 clipboard_ = 0;
    quint32 targetsAtom_ = 0;
    QList<std::pair<quint32, QByteArray>> targets_;
    bool owns_ = false;
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

} // namespace zorvik::test
