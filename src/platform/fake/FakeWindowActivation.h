#pragma once

#include "platform/WindowActivation.h"

#include <QList>

#include <functional>

namespace zorvik {

// Records every activation request; the test makes a window active when it wants to.
class FakeWindowActivation : public WindowActivation {
public:
    bool requestActivation(quint32 window) override {
        requests.append(window);
        if (onRequest)
            onRequest(window);
        return true;
    }

    QList<quint32> requests;
    std::function<void(quint32)> onRequest;
};

} // namespace zorvik
