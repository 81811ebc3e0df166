#pragma once

#include "support/X11SelectionOwner.h"

#include <QByteArray>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

struct xcb_connection_t;

namespace zorvik::test {

// Another application's window with some text selected in it: Ctrl+C typed into it makes it
// the CLIPBOARD owner of that text, as an editor would. Its window class is "copysource", which
// is no terminal's. It runs on its own connection and thread.
class X11CopySource {
public:
    explicit X11CopySource(QByteArray selectedText);
    ~X11CopySource();

    X11CopySource(const X11CopySource&) = delete;
    X11CopySource& operator=(const X11CopySource&) = delete;

    quint32 window() const { return window_; }
    // What the next Ctrl+C copies.
    void setSelectedText(const QByteArray& text);
    // How many Ctrl+C have reached the window.
    int copies() const { return copies_; }

private:
    void serve();
    void onKeyPress(const void* event);

    std::mutex textLock_;
    QByteArray selectedText_;
    xcb_connection_t* connection_ = nullptr;
    quint32 window_ = 0;
    quint8 keycodeC_ = 0;
    std::atomic<int> copies_ = 0;
    std::unique_ptr<X11SelectionOwner> owner_; // touched on the thread only
    std::atomic<bool> stop_ = false;
    std::thread thread_;
};

} // namespace zorvik::test
