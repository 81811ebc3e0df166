#include "platform/linux/X11PasteboardReader.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QDeadlineTimer>

#include <poll.h>

#include <cstdlib>

namespace zorvik {

namespace {

// Owners get as long as Qt gives them.
constexpr int kTimeoutMs = 5000;
// Large enough for any single property; the server sends what there is.
constexpr uint32_t kWholeProperty = 0x1fffffff;

int eventType(const xcb_generic_event_t* event) {
    return event->response_type & ~0x80;
}

// Waits for an event that the predicate accepts, dropping the others; null after the time-out.
template <typename Predicate>
xcb_generic_event_t* waitForEvent(const XcbConnection& connection, Predicate accept) {
    QDeadlineTimer deadline(kTimeoutMs);
    while (connection.isValid()) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection.get())) {
            if (accept(event))
                return event;
            std::free(event);
        }
        const int remaining = int(deadline.remainingTime());
        if (remaining <= 0)
            return nullptr;
        pollfd descriptor{connection.fileDescriptor(), POLLIN, 0};
        ::poll(&descriptor, 1, remaining);
    }
    return nullptr;
}

} // namespace

X11PasteboardReader::X11PasteboardReader() {
    if (!connectToServer())
        connection_.reset();
}

X11PasteboardReader::~X11PasteboardReader() = default;

bool X11PasteboardReader::connectToServer() {
    connection_ = std::make_unique<XcbConnection>();
    if (!connection_->isValid() || !connection_->screen())
        return false;

    // The property notifications carry the pieces of an incremental transfer.
    window_ = xcb_generate_id(connection_->get());
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_->get(), XCB_COPY_FROM_PARENT, window_, connection_->root(), 0, 0,
                      1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &mask);
    clipboardAtom_ = atom(QStringLiteral("CLIPBOARD"));
    targetsAtom_ = atom(QStringLiteral("TARGETS"));
    incrAtom_ = atom(QStringLiteral("INCR"));
    propertyAtom_ = atom(QStringLiteral("ZORVIK_PASTEBOARD"));
    return clipboardAtom_ && targetsAtom_ && incrAtom_ && propertyAtom_;
}

quint32 X11PasteboardReader::atom(const QString& name) {
    if (const auto known = atoms_.constFind(name); known != atoms_.constEnd())
        return *known;
    const xcb_atom_t interned = connection_->intern(name.toLatin1());
    if (interned == XCB_ATOM_NONE)
        return quint32(XCB_ATOM_NONE);
    atoms_.insert(name, interned);
    names_.insert(interned, name);
    return interned;
}

QString X11PasteboardReader::atomName(quint32 atom) {
    if (const auto known = names_.constFind(atom); known != names_.constEnd())
        return *known;
    xcb_connection_t* connection = connection_->get();
    const XcbReply<xcb_get_atom_name_reply_t> reply(
        xcb_get_atom_name_reply(connection, xcb_get_atom_name(connection, atom), nullptr));
    if (!reply)
        return {};
    const QString name = QString::fromLatin1(xcb_get_atom_name_name(reply.get()),
                                             xcb_get_atom_name_name_length(reply.get()));
    names_.insert(atom, name);
    atoms_.insert(name, atom);
    return name;
}

QStringList X11PasteboardReader::targets() {
    std::lock_guard lock(mutex_);
    if (!connection_)
        return {};
    const std::optional<QByteArray> bytes = convertLocked(targetsAtom_);
    if (!bytes)
        return {};
    QStringList names;
    const auto* atoms = reinterpret_cast<const xcb_atom_t*>(bytes->constData());
    for (qsizetype i = 0; i < bytes->size() / qsizetype(sizeof(xcb_atom_t)); ++i) {
        const QString name = atomName(atoms[i]);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

std::optional<QByteArray> X11PasteboardReader::convert(const QString& target) {
    std::lock_guard lock(mutex_);
    if (!connection_)
        return std::nullopt;
    const quint32 targetAtom = atom(target);
    return targetAtom ? convertLocked(targetAtom) : std::nullopt;
}

std::optional<QByteArray> X11PasteboardReader::convertLocked(quint32 target) {
    // Answers to an earlier conversion that timed out must not be taken for this one.
    xcb_connection_t* connection = connection_->get();
    while (xcb_generic_event_t* stale = xcb_poll_for_event(connection))
        std::free(stale);
    xcb_delete_property(connection, window_, propertyAtom_);
    xcb_convert_selection(connection, window_, clipboardAtom_, target, propertyAtom_,
                          XCB_CURRENT_TIME);
    xcb_flush(connection);

    const XcbReply<xcb_generic_event_t> event(
        waitForEvent(*connection_, [&](xcb_generic_event_t* e) {
            if (eventType(e) != XCB_SELECTION_NOTIFY)
                return false;
            const auto* notify = reinterpret_cast<xcb_selection_notify_event_t*>(e);
            return notify->requestor == window_ && notify->selection == clipboardAtom_ &&
                   notify->target == target;
        }));
    if (!event ||
        reinterpret_cast<xcb_selection_notify_event_t*>(event.get())->property == XCB_ATOM_NONE)
        return std::nullopt;
    bool incremental = false;
    std::optional<QByteArray> bytes = readProperty(&incremental);
    return incremental ? readIncrementally() : bytes;
}

std::optional<QByteArray> X11PasteboardReader::readProperty(bool* incremental) {
    xcb_connection_t* connection = connection_->get();
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 1, window_, propertyAtom_,
                                                XCB_GET_PROPERTY_TYPE_ANY, 0, kWholeProperty),
                               nullptr));
    if (!reply)
        return std::nullopt;
    *incremental = reply->type == incrAtom_;
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::optional<QByteArray> X11PasteboardReader::readIncrementally() {
    // The owner writes each piece once we deleted the previous one; an empty piece ends it.
    QByteArray whole;
    for (;;) {
        const XcbReply<xcb_generic_event_t> event(
            waitForEvent(*connection_, [&](xcb_generic_event_t* e) {
                if (eventType(e) != XCB_PROPERTY_NOTIFY)
                    return false;
                const auto* notify = reinterpret_cast<xcb_property_notify_event_t*>(e);
                return notify->window == window_ && notify->atom == propertyAtom_ &&
                       notify->state == XCB_PROPERTY_NEW_VALUE;
            }));
        if (!event)
            return std::nullopt;
        bool incremental = false;
        const std::optional<QByteArray> piece = readProperty(&incremental);
        if (!piece)
            return std::nullopt;
        if (piece->isEmpty())
            return whole;
        whole.append(*piece);
    }
}

} // namespace zorvik
