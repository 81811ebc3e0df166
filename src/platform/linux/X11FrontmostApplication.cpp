#include "platform/linux/X11FrontmostApplication.h"

#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <cstring>

namespace zorvik {

namespace {

// 4 M values: icons up to about 2000 pixels square.
constexpr quint32 kMaxIconLongs = 4 * 1024 * 1024;

quint32 cardinal(const QByteArray& value) {
    quint32 number = 0;
    if (value.size() >= qsizetype(sizeof number))
        std::memcpy(&number, value.constData(), sizeof number);
    return number;
}

} // namespace

X11FrontmostApplication::X11FrontmostApplication() {
    if (!connectToServer())
        connection_.reset();
}

X11FrontmostApplication::~X11FrontmostApplication() = default;

bool X11FrontmostApplication::connectToServer() {
    connection_ = std::make_unique<XcbConnection>();
    if (!connection_->isValid() || !connection_->screen())
        return false;
    activeWindowAtom_ = connection_->intern("_NET_ACTIVE_WINDOW");
    pidAtom_ = connection_->intern("_NET_WM_PID");
    iconAtom_ = connection_->intern("_NET_WM_ICON");
    return activeWindowAtom_ && pidAtom_ && iconAtom_;
}

QByteArray X11FrontmostApplication::property(quint32 window, quint32 atom, quint32 type,
                                             quint32 maxLongs) const {
    xcb_connection_t* connection = connection_->get();
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, type, 0, maxLongs), nullptr));
    if (!reply || reply->type != type)
        return {};
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::optional<FrontmostApplicationInfo> X11FrontmostApplication::current() const {
    if (!connection_)
        return std::nullopt;
    const quint32 window =
        cardinal(property(connection_->root(), activeWindowAtom_, XCB_ATOM_WINDOW, 1));
    if (window == XCB_WINDOW_NONE)
        return std::nullopt;

    FrontmostApplicationInfo app;
    app.window = window;
    app.pid = cardinal(property(window, pidAtom_, XCB_ATOM_CARDINAL, 1));
    // WM_CLASS holds the instance and the class name, each ended by a NUL.
    const QList<QByteArray> names =
        property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 256).split('\0');
    const QString className = QString::fromLocal8Bit(names.value(1));
    app.id = className.isEmpty() ? QString::fromLocal8Bit(names.value(0)) : className;
    app.name = app.id;
    return app;
}

QImage X11FrontmostApplication::icon(const FrontmostApplicationInfo& app) const {
    if (!connection_ || app.window == XCB_WINDOW_NONE)
        return {};
    return pickIcon(property(app.window, iconAtom_, XCB_ATOM_CARDINAL, kMaxIconLongs));
}

QImage X11FrontmostApplication::pickIcon(const QByteArray& value) {
    const auto* longs = reinterpret_cast<const quint32*>(value.constData());
    const qint64 count = value.size() / qsizetype(sizeof(quint32));
    qint64 best = -1;
    quint32 bestWidth = 0, bestHeight = 0;
    // Another application wrote these sizes: every icon must fit in what is left.
    for (qint64 at = 0; at + 2 <= count;) {
        const quint32 width = longs[at], height = longs[at + 1];
        const qint64 pixels = qint64(width) * height;
        if (width == 0 || height == 0 || pixels > count - at - 2)
            break;
        const bool bigEnough = width >= kIconSize;
        const bool bestBigEnough = bestWidth >= kIconSize;
        if (best < 0 || (bigEnough && (!bestBigEnough || width < bestWidth)) ||
            (!bigEnough && !bestBigEnough && width > bestWidth)) {
            best = at;
            bestWidth = width;
            bestHeight = height;
        }
        at += 2 + pixels;
    }
    if (best < 0)
        return {};
    QImage image(int(bestWidth), int(bestHeight), QImage::Format_ARGB32);
    if (image.isNull())
        return {};
    for (int y = 0; y < image.height(); ++y) {
        std::memcpy(image.scanLine(y), longs + best + 2 + qint64(y) * bestWidth,
                    bestWidth * sizeof(quint32));
    }
    return image;
}

} // namespace zorvik
