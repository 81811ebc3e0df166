#pragma once

#include "ground/async/Clock.h"
#include "platform/AudioInput.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>
#include <memory>

namespace zorvik {

class MicrophoneHud;

// Mutes and unmutes the system's default input, shows a short heads-up panel with the state
// read back from the sound server, and tells its owner when the state or the default input
// changes. An input without a mute control is muted through its volume, restored later.
// GUI thread only.
class MicrophoneMuteController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHudVisible{1200};
    static constexpr std::chrono::milliseconds kHudFadeOut{250};
    static constexpr double kSilentVolume = 0.0001;
    // A write the server has not answered by then (it went away, or hangs) ends with the state
    // last reported.
    static constexpr std::chrono::milliseconds kWriteTimeout{2000};

    explicit MicrophoneMuteController(AudioInput& input, Clock& clock = Clock::system(),
                                      QObject* parent = nullptr);
    ~MicrophoneMuteController() override;

    // No default input → false; its mute control when it has one; else a volume at zero.
    bool isMuted() const;
    // Writes the state; once the server has answered, or kWriteTimeout has passed, shows the
    // state read back in the HUD, calls onStateChange and then `applied` with that state.
    // Without a default input nothing happens.
    void setMuted(bool muted, std::function<void(bool mutedNow)> applied = {});

    // The HUD on screen, if any.
    MicrophoneHud* hud() const { return hud_.get(); }

    std::function<void()> onStateChange;

private:
    static bool isMuted(const std::optional<AudioInputState>& state);
    void finish(bool requested, int error, const std::optional<AudioInputState>& readBack,
                const std::function<void(bool)>& applied);
    bool takeWrite(quint64 write);
    void timedOut(bool requested, const std::function<void(bool)>& applied);
    void showHud(bool muted);
    void fadeOut();

    AudioInput& input_;
    Clock& clock_;
    float savedInputVolume_ = 1.0f;
    std::unique_ptr<MicrophoneHud> hud_;
    // The HUD's next step, fade or close; a new HUD stops the old one's.
    TimerHandle hudStep_;
    // The latest write: only its answer or its time-out counts, and only once.
    TimerHandle writeTimeout_;
    quint64 writeNumber_ = 0;
    bool writePending_ = false;
};

} // namespace zorvik
