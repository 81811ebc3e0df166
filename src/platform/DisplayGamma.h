#pragma once

namespace zorvik {

// Software dimming of the external displays through their colour transfer ramps. Built-in
// panels (a laptop's own screen) are never changed. GUI thread only.
class DisplayGamma {
public:
    virtual ~DisplayGamma() = default;

    // Every external display gets the linear ramp from 0 to `scale` (1 = full brightness) on red,
    // green and blue. A display whose ramp cannot be set is left as it is.
    virtual void setScale(double scale) = 0;
    // Puts back the ramps every changed display had before its first change.
    virtual void restore() = 0;
};

} // namespace zorvik
