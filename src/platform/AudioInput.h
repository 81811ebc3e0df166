#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace zorvik {

// The system's default audio input (the microphone) as the sound server reports it.
struct AudioInputState {
    QString device;               // the server's name of the input
    std::optional<bool> muted;    // none: the input has no mute control
    std::optional<double> volume; // 0…1 (1 = nominal); none: no volume control
    bool operator==(const AudioInputState&) const = default;
};

// The default audio input: its state as last reported (kept current by the server's change
// notifications, so reading it never waits) and writes whose answer is the state read back
// afterwards. GUI thread only; answers and signals arrive there too.
class AudioInput {
public:
    enum class Change {
        DefaultDevice, // another input became the default, or the last one went away
        State,         // the mute or volume of the default input changed
    };
    // `error` is 0 when the server took the write, else its error code; `readBack` is the
    // default input after the write, none when there is none.
    using Done = std::function<void(int error, std::optional<AudioInputState> readBack)>;

    virtual ~AudioInput() = default;

    // None when there is no default input, or before the server has answered.
    virtual std::optional<AudioInputState> current() const = 0;
    virtual void setMuted(const QString& device, bool muted, Done done) = 0;
    virtual void setVolume(const QString& device, double volume, Done done) = 0;
    virtual void setChangeHandler(std::function<void(Change)> handler) = 0;
};

} // namespace zorvik
