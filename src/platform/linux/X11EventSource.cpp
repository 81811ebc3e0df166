#include "platform/linux/X11EventSource.h"

#include "ground/logging/LogCategories.h"
#include "platform/linux/XcbConnection.h"

// xcb's XKB header names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QSocketNotifier>

#include <cstdlib>
#include <vector>

namespace zorvik {

X11EventSource::X11EventSource() : connection_(std::make_unique<XcbConnection>()) {
    if (!connection_->isValid() || !connection_->screen()) {
        qCWarning(lcX11).noquote() << "[X11] sin conexión con el servidor X";
        return;
    }
    if (!setUpXkb())
        qCWarning(lcX11).noquote() << "[X11] el servidor X no tiene XKB";
    notifier_ =
        std::make_unique<QSocketNotifier>(connection_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { dispatchPending(); });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, notifier_.get(),
                         [this] { dispatchPending(); });
}

X11EventSource::~X11EventSource() {
    notifier_.reset();
}

bool X11EventSource::setUpXkb() {
    xcb_connection_t* connection = connection_->get();
    if (!xkb_x11_setup_xkb_extension(
            connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
            XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbEventBase_, nullptr))
        return false;
    const quint32 flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    xcb_xkb_per_client_flags_reply_t* reply = xcb_xkb_per_client_flags_reply(
        connection,
        xcb_xkb_per_client_flags(connection, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0),
        nullptr);
    detectableAutoRepeat_ = reply && (reply->supported & flag) && (reply->value & flag);
    std::free(reply);
    if (!detectableAutoRepeat_)
        qCWarning(lcX11).noquote() << "[X11] el servidor X no distingue la auto-repetición";
    return true;
}

bool X11EventSource::isValid() const {
    return connection_->isValid() && connection_->screen();
}

xcb_connection_t* X11EventSource::connection() const {
    return connection_->get();
}

xcb_window_t X11EventSource::root() const {
    return connection_->root();
}

int X11EventSource::screenNumber() const {
    return connection_->screenNumber();
}

xcb_atom_t X11EventSource::intern(QByteArrayView name) const {
    return connection_->intern(name);
}

void X11EventSource::selectRootEvents(quint32 mask) {
    if (!isValid() || (rootEventMask_ | mask) == rootEventMask_)
        return;
    rootEventMask_ |= mask;
    xcb_change_window_attributes(connection(), root(), XCB_CW_EVENT_MASK, &rootEventMask_);
    xcb_flush(connection());
}

int X11EventSource::addListener(Listener listener) {
    const int id = nextId_++;
    listeners_.emplace(id, std::make_shared<Listener>(std::move(listener)));
    return id;
}

void X11EventSource::removeListener(int id) {
    listeners_.erase(id);
}

void X11EventSource::dispatchPending() {
    if (!notifier_)
        return;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->get())) {
        dispatch(*event);
        std::free(event);
    }
    if (!connection_->isValid() && !lostReported_) {
        lostReported_ = true;
        qCWarning(lcX11).noquote() << "[X11] conexión con el servidor X perdida";
        notifier_->setEnabled(false);
    }
}

void X11EventSource::dispatch(const xcb_generic_event_t& event) {
    // A copy: a listener may add or remove listeners, itself included, while it runs.
    std::vector<std::pair<int, std::shared_ptr<Listener>>> listeners(listeners_.cbegin(),
                                                                     listeners_.cend());
    for (const auto& [id, listener] : listeners) {
        if (!listeners_.count(id))
            continue;
        try {
            (*listener)(event);
        } catch (const std::exception& e) {
            qCWarning(lcX11).noquote() << "[X11] evento no atendido:" << e.what();
        }
    }
}

} // namespace zorvik
