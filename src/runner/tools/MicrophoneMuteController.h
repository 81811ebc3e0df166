#pragma once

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
    // Runs the task once after the delay, on the GUI thread.
    using Scheduler = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

    static constexpr std::chrono::milliseconds kHudVisible{1200};
    static constexpr std::chrono::milliseconds kHudFadeOut{250};
    static constexpr double kSilentVolume = 0.0001;

    // Without a scheduler the HUD's timings run on Qt timers.
    explicit MicrophoneMuteController(AudioInput& input, Scheduler scheduler = {},
                                      QObject* parent = nullptr);
    ~MicrophoneMuteController() override;

    // No default input → false; its mute control when it has one; else a volume at zero.
    bool isMuted() const;
    // Writes the state; once the server has answered, shows the state read back in the HUD,
    // calls onStateChange and then `applied` with that state. Without a default input nothing
    // happens.
    void setMuted(bool muted, std::function<void(bool mutedNow)> applied = {});

    // The HUD on screen, if any.
    MicrophoneHud* hud() const { return hud_.get(); }

    std::function<void()> onStateChange;

private:
    static bool isMuted(const std::optional<AudioInputState>& state);
    void finish(bool requested, int error, const std::optional<AudioInputState>& readBack,
                const std::function<void(bool)>& applied);
    void showHud(bool muted);
    void fadeOut(quint64 generation);

    AudioInput& input_;
    Scheduler scheduler_;
    float savedInputVolume_ = 1.0f;
    std::unique_ptr<MicrophoneHud> hud_;
    // Counts the HUDs shown, so a late fade of a replaced HUD does nothing.
    quint64 hudGeneration_ = 0;
};

} // namespace zorvik
