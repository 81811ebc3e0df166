#pragma once

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <memory>
#include <optional>

namespace zorvik {

class XcbConnection;

// Tells whether Qt has handled every change of one selection that the X server announced. Qt
// learns of a new owner when the GUI thread handles the server's XFixes event, so while that
// thread is busy the server is ahead of it. A connection of our own hears the same events at
// once; a native event filter records those Qt has handled. GUI thread only.
class X11SelectionWatch : public QAbstractNativeEventFilter {
public:
    // Needs the QGuiApplication on the xcb platform; elsewhere Qt is never seen behind.
    explicit X11SelectionWatch(const QByteArray& selection);
    ~X11SelectionWatch() override;

    X11SelectionWatch(const X11SelectionWatch&) = delete;
    X11SelectionWatch& operator=(const X11SelectionWatch&) = delete;

    // Whether the server announced a change that Qt has not handled yet. One round trip.
    bool qtIsBehind();
    // The selection's owner now.
    xcb_window_t owner() const;
    // Whether that owner is a window of Qt's connection.
    bool ownedByQt() const;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    // One announcement, the same on every connection that hears it.
    struct Change {
        quint8 subtype = 0;
        quint32 owner = 0;
        quint32 time = 0;
        quint32 selectionTime = 0;
        bool operator==(const Change&) const = default;
    };
    static constexpr qsizetype kHandledKept = 64;

    bool connectToServer(const QByteArray& selection);
    std::optional<Change> changeOf(const xcb_generic_event_t* event, quint8 eventBase) const;

    std::unique_ptr<XcbConnection> connection_;
    xcb_atom_t selection_ = XCB_ATOM_NONE;
    quint8 eventBase_ = 0;   // XFixes events on our connection
    quint8 qtEventBase_ = 0; // and on Qt's
    quint32 qtIdBase_ = 0;   // the ids Qt's connection gives its windows
    quint32 qtIdMask_ = 0;
    bool filtering_ = false;
    std::optional<Change> announced_; // the latest the server sent us
    QList<Change> handled_;           // the latest Qt has handled, newest last
};

} // namespace zorvik
