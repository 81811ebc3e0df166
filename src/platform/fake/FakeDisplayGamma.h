#pragma once

#include "platform/DisplayGamma.h"

#include <QList>

namespace zorvik {

// Records every scale given; restore() counts.
class FakeDisplayGamma : public DisplayGamma {
public:
    void setScale(double scale) override { scales.append(scale); }
    void restore() override { ++restores; }

    QList<double> scales;
    int restores = 0;
};

} // namespace zorvik
