#include "platform/linux/X11DesktopWatcher.h"

#include <QDebug>
#include <QGuiApplication>
#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace zorvik {

namespace {

struct FreeReply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

} // namespace

X11DesktopWatcher::X11DesktopWatcher() = default;

X11DesktopWatcher::~X11DesktopWatcher() {
    notifier_.reset();
    if (connection_)
        xcb_disconnect(connection_);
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
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_),
                                                  QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, notifier_.get(),
                     [this] { readEvents(); });
    return true;
}

bool X11DesktopWatcher::connectToServer() {
    int screenNumber = 0;
    connection_ = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection_)) {
        xcb_disconnect(connection_);
        connection_ = nullptr;
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0)
        return false;
    root_ = screens.data->root;

    static const char name[] = "_NET_CURRENT_DESKTOP";
    const Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr));
    if (!atom)
        return false;
    currentDesktopAtom_ = atom->atom;

    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(connection_);
    return true;
}

std::optional<quint32> X11DesktopWatcher::currentDesktop() const {
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection_,
        xcb_get_property(connection_, 0, root_, currentDesktopAtom_, XCB_ATOM_CARDINAL, 0, 1),
        nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return std::nullopt;
    return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
}

bool X11DesktopWatcher::drainEvents() {
    bool changed = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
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
    if (xcb_connection_has_error(connection_)) {
        qWarning().noquote() << "[Desktop] se perdió la conexión con el servidor X";
        notifier_->setEnabled(false);
    }
}

} // namespace zorvik
