#pragma once

#include "platform/DisplayGamma.h"

#include <xcb/randr.h>

#include <QMap>
#include <QVector>

#include <memory>
#include <optional>

namespace zorvik {

class XcbConnection;

// Gamma ramps of the CRTCs that drive external outputs, through XRandR on a connection of its
// own. The ramp a CRTC had is kept at its first change and put back by restore() and by the
// destructor, so the displays are as they were when the application quits.
class XRandrDisplayGamma : public DisplayGamma {
public:
    XRandrDisplayGamma();
    ~XRandrDisplayGamma() override;

    void setScale(double scale) override;
    void restore() override;

private:
    struct Ramp {
        QVector<quint16> red, green, blue;
    };

    QList<xcb_randr_crtc_t> externalCrtcs() const;
    std::optional<Ramp> readRamp(xcb_randr_crtc_t crtc) const;
    void writeRamp(xcb_randr_crtc_t crtc, const Ramp& ramp) const;
    void sync() const;

    std::unique_ptr<XcbConnection> connection_;
    bool hasRandr_ = false;
    QMap<xcb_randr_crtc_t, Ramp> originals_;
};

} // namespace zorvik
