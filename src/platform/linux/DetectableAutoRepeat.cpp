#include "platform/linux/DetectableAutoRepeat.h"

#include "ground/logging/LogCategories.h"
#include "platform/linux/XcbReply.h"

// xcb's XKB header names a member "explicit", a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit

#include <QGuiApplication>
#include <QKeyEvent>

namespace zorvik {
namespace {

// The server's default repeat delay and interval, where it cannot be asked.
constexpr qint64 kDefaultRepeatGapMs = 660 + 40;

xcb_connection_t* qtConnection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

bool askForDetectableAutoRepeat(xcb_connection_t* c) {
    const XcbReply<xcb_xkb_use_extension_reply_t> xkb(xcb_xkb_use_extension_reply(
        c, xcb_xkb_use_extension(c, XCB_XKB_MAJOR_VERSION, XCB_XKB_MINOR_VERSION), nullptr));
    if (!xkb || !xkb->supported)
        return false;
    const quint32 flag = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
    const XcbReply<xcb_xkb_per_client_flags_reply_t> reply(xcb_xkb_per_client_flags_reply(
        c, xcb_xkb_per_client_flags(c, XCB_XKB_ID_USE_CORE_KBD, flag, flag, 0, 0, 0), nullptr));
    return reply && (reply->supported & flag) && (reply->value & flag);
}

bool isWindowKey(QObject* watched, QEvent* event) {
    return watched->isWindowType() &&
           (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease);
}

} // namespace

DetectableAutoRepeat::DetectableAutoRepeat(QObject* parent) : QObject(parent) {
    if (xcb_connection_t* c = qtConnection())
        detectable_ = askForDetectableAutoRepeat(c);
    if (!detectable_)
        qCWarning(lcKeys).noquote()
            << "[Keys] el servidor X no distingue la auto-repetición: una tecla mantenida "
               "puede soltarse antes de tiempo";
    readRepeatGap();
    QCoreApplication::instance()->installEventFilter(this);
}

DetectableAutoRepeat::~DetectableAutoRepeat() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

void DetectableAutoRepeat::readRepeatGap() {
    repeatGapMs_ = kDefaultRepeatGapMs;
    xcb_connection_t* c = detectable_ ? qtConnection() : nullptr;
    if (!c)
        return;
    const XcbReply<xcb_xkb_get_controls_reply_t> controls(
        xcb_xkb_get_controls_reply(c, xcb_xkb_get_controls(c, XCB_XKB_ID_USE_CORE_KBD), nullptr));
    if (controls)
        repeatGapMs_ = qint64(controls->repeatDelay) + controls->repeatInterval;
}

bool DetectableAutoRepeat::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched->isWindowType())
        down_.clear(); // its releases go to the window that has the focus now
    if (!isWindowKey(watched, event))
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    if (key.nativeScanCode() == 0 || key.isAutoRepeat())
        return false;
    if (event->type() == QEvent::KeyRelease) {
        down_.remove(key.nativeScanCode());
        return false;
    }
    const bool repeat = isRepeat(key);
    down_.insert(key.nativeScanCode(), key.timestamp());
    return repeat && deliverMarked(watched, key);
}

bool DetectableAutoRepeat::isRepeat(const QKeyEvent& press) {
    const auto it = down_.constFind(press.nativeScanCode());
    if (it == down_.cend())
        return false;
    const qint64 sinceLast = qint64(press.timestamp() - *it);
    if (sinceLast > repeatGapMs_)
        readRepeatGap(); // the user may have made the delay longer meanwhile
    return sinceLast >= 0 && sinceLast <= repeatGapMs_;
}

bool DetectableAutoRepeat::deliverMarked(QObject* window, QKeyEvent& press) {
    QKeyEvent marked(QEvent::KeyPress, press.key(), press.modifiers(), press.nativeScanCode(),
                     press.nativeVirtualKey(), press.nativeModifiers(), press.text(), true,
                     quint16(press.count()), press.device());
    marked.setTimestamp(press.timestamp());
    QCoreApplication::sendEvent(window, &marked);
    press.setAccepted(marked.isAccepted());
    return true;
}

} // namespace zorvik
