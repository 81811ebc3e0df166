#pragma once

#include "channel/MethodCall.h"
#include "channel/MethodChannel.h"
#include "channel/hotkeys/HotkeyId.h"

#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <optional>

namespace zorvik {

class HotkeyManager;

// The main engine's hot-key methods: read all, record, cancel a recording, set, reset one and
// reset all. All state is the manager's.
class HotkeyChannelHandlers {
public:
    static constexpr std::chrono::milliseconds kRecordingTimeout{6000};

    explicit HotkeyChannelHandlers(HotkeyManager& manager);

    // True when the method is one of the six: it is then answered here, at once or, for a
    // recording, later. False leaves the call and the answer untouched.
    bool handle(const MethodCall& call, const MethodChannel::Reply& answer);

    // The map of an id that has a combination.
    std::optional<QVariantMap> configPayload(HotkeyId id) const;
    // The maps of every id that has a combination, in ascending id order.
    QVariantList allConfigsPayload() const;

private:
    void startRecording(const MethodCall& call, const MethodChannel::Reply& answer);
    void cancelRecording(const MethodChannel::Reply& answer);
    void set(const MethodCall& call, const MethodChannel::Reply& answer);
    void reset(const MethodCall& call, const MethodChannel::Reply& answer);
    template <typename Change>
    void answerChange(HotkeyId id, Change change, const MethodChannel::Reply& answer);

    HotkeyManager& manager_;
};

} // namespace zorvik
