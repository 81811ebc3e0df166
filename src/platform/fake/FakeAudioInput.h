#pragma once

#include "platform/AudioInput.h"

#include <QList>

namespace zorvik {

// A default input the test shapes; writes apply at once unless `refuseWrites` holds an error
// code, and answer with the state afterwards.
class FakeAudioInput : public AudioInput {
public:
    std::optional<AudioInputState> current() const override { return state; }

    void setMuted(const QString& device, bool muted, Done done) override {
        writes.append(QStringLiteral("mute %1 %2").arg(device).arg(muted));
        if (!refuseWrites && state && state->muted)
            state->muted = muted;
        done(refuseWrites, state);
    }
    void setVolume(const QString& device, double volume, Done done) override {
        writes.append(QStringLiteral("volume %1 %2").arg(device).arg(volume));
        if (!refuseWrites && state && state->volume)
            state->volume = volume;
        done(refuseWrites, state);
    }

    void setChangeHandler(std::function<void(Change)> handler) override {
        changed = std::move(handler);
    }

    // Another default input, as the server would announce it.
    void switchDefault(std::optional<AudioInputState> next) {
        state = std::move(next);
        if (changed)
            changed(Change::DefaultDevice);
    }

    std::optional<AudioInputState> state;
    int refuseWrites = 0;
    QStringList writes;
    std::function<void(Change)> changed;
};

} // namespace zorvik
