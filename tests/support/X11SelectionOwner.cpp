#include "support/X11SelectionOwner.h"

#include <xcb/xcb.h>

#include <poll.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace zorvik::test {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

X11SelectionOwner::X11SelectionOwner(const Targets& targets, std::optional<Trickle> trickle)
    : trickle_(std::move(trickle)) {
    own("CLIPBOARD", targets);
}

X11SelectionOwner::X11SelectionOwner(const QByteArray& selection, const Targets& targets,
                                     bool servesData)
    : servesData_(servesData) {
    own(selection, targets);
}

void X11SelectionOwner::own(const QByteArray& selection, const Targets& targets) {
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_))
        return;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
    window_ = xcb_generate_id(connection_);
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    clipboard_ = intern(selection);
    targetsAtom_ = intern("TARGETS");
    for (const auto& [name, data] : targets)
        targets_.append({intern(name), data});
    incrAtom_ = intern("INCR");
    if (trickle_)
        trickleTarget_ = intern(trickle_->target);

    xcb_set_selection_owner(connection_, window_, clipboard_, XCB_CURRENT_TIME);
    const Reply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, clipboard_), nullptr));
    owns_ = owner && owner->owner == window_;
    thread_ = std::thread([this] { serve(); });
}

X11SelectionOwner::~X11SelectionOwner() {
    stop_ = true;
    if (thread_.joinable())
        thread_.join();
    xcb_disconnect(connection_);
}

quint32 X11SelectionOwner::intern(const QByteArray& name) const {
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, name.size(), name.constData()), nullptr));
    return reply ? reply->atom : 0;
}

void X11SelectionOwner::serve() {
    while (!stop_ && !xcb_connection_has_error(connection_)) {
        pollfd descriptor{xcb_get_file_descriptor(connection_), POLLIN, 0};
        ::poll(&descriptor, 1, 20);
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            const int type = event->response_type & ~0x80;
            if (type == XCB_SELECTION_REQUEST)
                answer(event);
            else if (type == XCB_PROPERTY_NOTIFY)
                continueTrickle(event);
            std::free(event);
        }
        sendDuePiece();
    }
}

bool X11SelectionOwner::startTrickle(const void* event, quint32 property) {
    const auto* request = static_cast<const xcb_selection_request_event_t*>(event);
    if (!trickle_ || request->target != trickleTarget_)
        return false;
    // The reader's deletions of each piece tell when to send the next.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, request->requestor, XCB_CW_EVENT_MASK, &mask);
    const uint32_t lowerBound = uint32_t(std::min<qint64>(trickle_->totalBytes, 0x7fffffff));
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, property, incrAtom_,
                        32, 1, &lowerBound);
    requestor_ = request->requestor;
    requestorProperty_ = property;
    sent_ = 0;
    finished_ = false;
    pieceDue_.reset();
    ++transfersStarted_;
    return true;
}

void X11SelectionOwner::continueTrickle(const void* event) {
    const auto* notify = static_cast<const xcb_property_notify_event_t*>(event);
    if (finished_ || notify->window != requestor_ || notify->atom != requestorProperty_ ||
        notify->state != XCB_PROPERTY_DELETE)
        return;
    pieceDue_ = std::chrono::steady_clock::now() + trickle_->pause;
}

void X11SelectionOwner::sendDuePiece() {
    if (finished_ || !pieceDue_ || std::chrono::steady_clock::now() < *pieceDue_)
        return;
    pieceDue_.reset();
    const qint64 size = std::min(trickle_->pieceBytes, trickle_->totalBytes - sent_);
    const QByteArray piece(size, trickle_->fill);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor_, requestorProperty_,
                        trickleTarget_, 8, uint32_t(piece.size()), piece.constData());
    sent_ += size;
    finished_ = size == 0; // the empty piece ends the transfer
    xcb_flush(connection_);
}

void X11SelectionOwner::answer(const void* event) {
    const auto* request = static_cast<const xcb_selection_request_event_t*>(event);
    if (!servesData_ && request->target != targetsAtom_)
        return;
    const xcb_atom_t property = request->property ? request->property : request->target;
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request->time;
    notify.requestor = request->requestor;
    notify.selection = request->selection;
    notify.target = request->target;
    notify.property = XCB_ATOM_NONE;
    if (request->target == targetsAtom_) {
        ++targetListsServed_;
        QList<xcb_atom_t> atoms = {targetsAtom_};
        if (trickle_)
            atoms.append(trickleTarget_);
        for (const auto& target : targets_)
            atoms.append(target.first);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, property,
                            XCB_ATOM_ATOM, 32, atoms.size(), atoms.constData());
        notify.property = property;
    }
    if (startTrickle(event, property))
        notify.property = property;
    for (const auto& [target, data] : targets_) {
        if (target == request->target) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request->requestor, property,
                                target, 8, data.size(), data.constData());
            notify.property = property;
        }
    }
    xcb_send_event(connection_, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(connection_);
}

} // namespace zorvik::test
