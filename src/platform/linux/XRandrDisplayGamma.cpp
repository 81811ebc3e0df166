#include "platform/linux/XRandrDisplayGamma.h"

#include "ground/logging/LogCategories.h"
#include "platform/linux/DisplayConnector.h"
#include "platform/linux/XcbConnection.h"
#include "platform/linux/XcbReply.h"

#include <algorithm>
#include <cmath>

namespace zorvik {

XRandrDisplayGamma::XRandrDisplayGamma() : connection_(std::make_unique<XcbConnection>()) {
    if (!connection_->isValid())
        return;
    const XcbReply<xcb_randr_query_version_reply_t> version(xcb_randr_query_version_reply(
        connection_->get(), xcb_randr_query_version(connection_->get(), 1, 3), nullptr));
    // Per-CRTC gamma and the current screen resources need RandR 1.3.
    hasRandr_ = version && (version->major_version > 1 || version->minor_version >= 3);
    if (!hasRandr_)
        qCWarning(lcBrightness)
            << "[Brightness] XRandR 1.3 no disponible: sin atenuación por software";
}

XRandrDisplayGamma::~XRandrDisplayGamma() {
    restore();
}

QList<xcb_randr_crtc_t> XRandrDisplayGamma::externalCrtcs() const {
    QList<xcb_randr_crtc_t> crtcs;
    xcb_connection_t* c = connection_->get();
    const XcbReply<xcb_randr_get_screen_resources_current_reply_t> resources(
        xcb_randr_get_screen_resources_current_reply(
            c, xcb_randr_get_screen_resources_current(c, connection_->root()), nullptr));
    if (!resources)
        return crtcs;
    const xcb_randr_output_t* outputs =
        xcb_randr_get_screen_resources_current_outputs(resources.get());
    const int count = xcb_randr_get_screen_resources_current_outputs_length(resources.get());
    for (int i = 0; i < count; ++i) {
        const XcbReply<xcb_randr_get_output_info_reply_t> info(xcb_randr_get_output_info_reply(
            c, xcb_randr_get_output_info(c, outputs[i], resources->config_timestamp), nullptr));
        if (!info || info->crtc == XCB_NONE || info->connection != XCB_RANDR_CONNECTION_CONNECTED)
            continue;
        const QString name = QString::fromUtf8(
            reinterpret_cast<const char*>(xcb_randr_get_output_info_name(info.get())),
            xcb_randr_get_output_info_name_length(info.get()));
        if (!DisplayConnector::isBuiltIn(name) && !crtcs.contains(info->crtc))
            crtcs.append(info->crtc);
    }
    return crtcs;
}

std::optional<XRandrDisplayGamma::Ramp> XRandrDisplayGamma::readRamp(xcb_randr_crtc_t crtc) const {
    xcb_connection_t* c = connection_->get();
    const XcbReply<xcb_randr_get_crtc_gamma_reply_t> reply(
        xcb_randr_get_crtc_gamma_reply(c, xcb_randr_get_crtc_gamma(c, crtc), nullptr));
    if (!reply || reply->size == 0)
        return std::nullopt;
    const auto copy = [&reply](const uint16_t* values) {
        return QVector<quint16>(values, values + reply->size);
    };
    return Ramp{copy(xcb_randr_get_crtc_gamma_red(reply.get())),
                copy(xcb_randr_get_crtc_gamma_green(reply.get())),
                copy(xcb_randr_get_crtc_gamma_blue(reply.get()))};
}

void XRandrDisplayGamma::writeRamp(xcb_randr_crtc_t crtc, const Ramp& ramp) const {
    xcb_randr_set_crtc_gamma(connection_->get(), crtc, quint16(ramp.red.size()),
                             ramp.red.constData(), ramp.green.constData(), ramp.blue.constData());
}

void XRandrDisplayGamma::setScale(double scale) {
    if (!hasRandr_ || !connection_->isValid())
        return;
    scale = std::clamp(scale, 0.0, 1.0);
    for (const xcb_randr_crtc_t crtc : externalCrtcs()) {
        const std::optional<Ramp> current = readRamp(crtc);
        if (!current)
            continue;
        if (!originals_.contains(crtc))
            originals_.insert(crtc, *current);
        const qsizetype size = current->red.size();
        QVector<quint16> linear(size);
        for (qsizetype i = 0; i < size; ++i) {
            const double level = size > 1 ? double(i) / double(size - 1) : 1.0;
            linear[i] = quint16(std::lround(level * scale * 65535.0));
        }
        writeRamp(crtc, {linear, linear, linear});
    }
    sync();
}

void XRandrDisplayGamma::restore() {
    if (originals_.isEmpty() || !connection_->isValid())
        return;
    for (auto it = originals_.cbegin(); it != originals_.cend(); ++it)
        writeRamp(it.key(), it.value());
    originals_.clear();
    sync();
}

void XRandrDisplayGamma::sync() const {
    // A round trip: the ramps are set when this returns, also at quit before the connection
    // closes, and for any client that reads them next.
    xcb_connection_t* c = connection_->get();
    const XcbReply<xcb_get_input_focus_reply_t> reply(
        xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

} // namespace zorvik
