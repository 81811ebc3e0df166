#pragma once

#include "platform/InputGrab.h"

#include <optional>

namespace zorvik {

// Grants every grab unless `answer` says otherwise; the test presses keys through `press`.
class FakeInputGrab : public InputGrab {
public:
    Result grab(Device device) override {
        held.reset();
        if (answer == Result::Ok)
            held = device;
        return answer;
    }
    void release() override { held.reset(); }
    void setKeyPressHandler(std::function<void(quint32, quint32)> handler) override {
        press = std::move(handler);
    }

    Result answer = Result::Ok;
    std::optional<Device> held;
    std::function<void(quint32, quint32)> press;
};

} // namespace zorvik
