#include "platform/linux/X11CompositingWatcher.h"

#include "ground/logging/LogCategories.h"
#include "platform/linux/X11EventSource.h"
#include "platform/linux/XcbReply.h"

#include <xcb/xfixes.h>

namespace zorvik {

X11CompositingWatcher::X11CompositingWatcher(X11EventSource& source) : source_(source) {
    if (!source_.isValid())
        return;
    selection_ =
        source_.intern(QByteArray("_NET_WM_CM_S") + QByteArray::number(source_.screenNumber()));
    if (selection_ == XCB_ATOM_NONE)
        return;
    active_ = ownerExists();
    if (!watchOwners())
        qCWarning(lcCompositing).noquote()
            << "[Compositing] sin XFIXES: un gestor de composición que llegue o se vaya no se ve";
    qCInfo(lcCompositing).noquote()
        << "[Compositing] gestor de composición:" << (active_ ? "sí" : "no");
}

X11CompositingWatcher::~X11CompositingWatcher() {
    if (sourceListener_)
        source_.removeListener(sourceListener_);
}

bool X11CompositingWatcher::watchOwners() {
    xcb_connection_t* connection = source_.connection();
    const xcb_query_extension_reply_t* extension =
        xcb_get_extension_data(connection, &xcb_xfixes_id);
    if (!extension || !extension->present)
        return false;
    // The server speaks XFIXES to a client only after it has asked for a version.
    const XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        connection, xcb_xfixes_query_version(connection, 1, 0), nullptr));
    if (!version)
        return false;
    selectionNotify_ = quint8(extension->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    xcb_xfixes_select_selection_input(connection, source_.root(), selection_,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(connection);
    sourceListener_ =
        source_.addListener([this](const xcb_generic_event_t& event) { handleEvent(event); });
    return true;
}

bool X11CompositingWatcher::ownerExists() const {
    xcb_connection_t* connection = source_.connection();
    const XcbReply<xcb_get_selection_owner_reply_t> reply(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, selection_), nullptr));
    return reply && reply->owner != XCB_WINDOW_NONE;
}

void X11CompositingWatcher::handleEvent(const xcb_generic_event_t& event) {
    if ((event.response_type & 0x7f) != selectionNotify_)
        return;
    const auto& notify = reinterpret_cast<const xcb_xfixes_selection_notify_event_t&>(event);
    if (notify.selection != selection_)
        return;
    const bool active = notify.subtype == XCB_XFIXES_SELECTION_EVENT_SET_SELECTION_OWNER &&
                        notify.owner != XCB_WINDOW_NONE;
    if (active == active_)
        return;
    active_ = active;
    qCInfo(lcCompositing).noquote()
        << "[Compositing] gestor de composición:" << (active_ ? "sí" : "no");
    // A copy: a listener may remove itself.
    const std::map<int, Callback> listeners = listeners_;
    for (const auto& [id, listener] : listeners)
        listener(active_);
}

int X11CompositingWatcher::addListener(Callback onChange) {
    listeners_.emplace(nextId_, std::move(onChange));
    return nextId_++;
}

void X11CompositingWatcher::removeListener(int id) {
    listeners_.erase(id);
}

} // namespace zorvik
