#include "platform/linux/X11DesktopWatcher.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <QDebug>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <cstdlib>

namespace zorvik {

X11DesktopWatcher::X11DesktopWatcher() = default;

X11DesktopWatcher::~X11DesktopWatcher() {
    notifier_.reset();
}

bool X11DesktopWatcher::start(Callback onChange) {
    if (QGuiApplication::platformName() != QLatin1String("xcb") || connection_)
        return false;
    if (!connectToServer()) {
        qWarning().noquote() << "[Desktop] no se puede vigilar el escritorio actual";
        return false;
    }
    onChange_ = std::move(onChange);
    desktop_ = currentDesktop();
    notifier_ =
        std::make_unique<QSocketNotifier>(connection_->fileDescriptor(), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readEvents(); });
    return true;
}

bool X11DesktopWatcher::connectToServer() {
    connection_ = std::make_unique<XcbConnection>();
    if (!connection_->isValid()) {
        connection_.reset();
        return false;
    }
    if (!connection_->screen())
        return false;
    currentDesktopAtom_ = connection_->intern("_NET_CURRENT_DESKTOP");
    if (currentDesktopAtom_ == XCB_ATOM_NONE)
        return false;

    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_->get(), connection_->root(), XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_->get());
    return true;
}

std::optional<quint32> X11DesktopWatcher::currentDesktop() const {
    xcb_connection_t* connection = connection_->get();
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, connection_->root(),
                                                currentDesktopAtom_, XCB_ATOM_CARDINAL, 0, 1),
                               nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

bool X11DesktopWatcher::drainEvents() {
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_->get())) {
        if ((event->response_type & ~0x80) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(event)->atom == currentDesktopAtom_)
            changed = true;
        std::free(event);
    }
    return changed;
}

void X11DesktopWatcher::readEvents() {
    // Reading the property queues any events that arrive meanwhile without waking the notifier
    // again, so drain until a round brings no change.
    while (drainEvents()) {
        const std::optional<quint32> desktop = currentDesktop();
        if (desktop == desktop_)
            continue;
        desktop_ = desktop;
        try {
            if (onChange_)
                onChange_();
        } catch (const std::exception& e) {
            qWarning().noquote() << "[Desktop] fallo al cambiar de escritorio:" << e.what();
        }
    }
    if (!connection_->isValid()) {
        qWarning().noquote() << "[Desktop] se perdió la conexión con el servidor X";
        notifier_->setEnabled(false);
    }
}

} // namespace zorvik
