#include "runner/tools/MicrophoneMuteController.h"

#include "ground/logging/LogCategories.h"
#include "runner/hud/MicrophoneHud.h"

#include <QPropertyAnimation>

namespace zorvik {
namespace {

const char* word(bool value) {
    return value ? "true" : "false";
}

} // namespace

MicrophoneMuteController::MicrophoneMuteController(AudioInput& input, Clock& clock, QObject* parent)
    : QObject(parent), input_(input), clock_(clock) {
    // The mute of the input itself is not watched: the menu reads it when it opens.
    input_.setChangeHandler([this](AudioInput::Change change) {
        if (change == AudioInput::Change::DefaultDevice && onStateChange)
            onStateChange();
    });
}

MicrophoneMuteController::~MicrophoneMuteController() {
    input_.setChangeHandler({});
}

bool MicrophoneMuteController::isMuted(const std::optional<AudioInputState>& state) {
    if (!state)
        return false;
    if (state->muted)
        return *state->muted;
    return state->volume && *state->volume <= kSilentVolume;
}

bool MicrophoneMuteController::isMuted() const {
    return isMuted(input_.current());
}

void MicrophoneMuteController::setMuted(bool muted, std::function<void(bool)> applied) {
    const std::optional<AudioInputState> state = input_.current();
    if (!state)
        return;
    QPointer<MicrophoneMuteController> self(this);
    const quint64 write = ++writeNumber_;
    writePending_ = true;
    writeTimeout_.stop();
    const auto done = [self, write, muted, applied](int error,
                                                    std::optional<AudioInputState> readBack) {
        if (self && self->takeWrite(write))
            self->finish(muted, error, readBack, applied);
    };
    if (state->muted) {
        input_.setMuted(state->device, muted, done);
    } else if (state->volume) {
        double volume = 1.0;
        if (muted) {
            savedInputVolume_ = float(*state->volume);
            volume = 0.0;
        } else if (savedInputVolume_ > kSilentVolume) {
            volume = savedInputVolume_;
        }
        input_.setVolume(state->device, volume, done);
    } else {
        takeWrite(write);
        finish(muted, 0, state, applied);
    }
    // libpulse drops a pending operation without a word when its server goes away.
    if (writePending_ && write == writeNumber_)
        writeTimeout_ = clock_.singleShot(kWriteTimeout, this, [this, write, muted, applied] {
            if (takeWrite(write))
                timedOut(muted, applied);
        });
}

// The one end of a write: its answer or its time-out, whichever comes first.
bool MicrophoneMuteController::takeWrite(quint64 write) {
    if (write != writeNumber_ || !writePending_)
        return false;
    writePending_ = false;
    writeTimeout_.stop();
    return true;
}

void MicrophoneMuteController::timedOut(bool requested, const std::function<void(bool)>& applied) {
    qCWarning(lcMicMute).noquote()
        << QStringLiteral("[MicMute] setMute(%1) got no answer from the sound server in %2 ms")
               .arg(word(requested))
               .arg(kWriteTimeout.count());
    finish(requested, 0, input_.current(), applied);
}

void MicrophoneMuteController::finish(bool requested, int error,
                                      const std::optional<AudioInputState>& readBack,
                                      const std::function<void(bool)>& applied) {
    if (error != 0)
        qCWarning(lcMicMute).noquote() << QStringLiteral("[MicMute] setMute(%1) falló (error=%2)")
                                              .arg(word(requested))
                                              .arg(error);
    // What the user sees is what the server holds now, not what was asked for.
    const bool mutedNow = isMuted(readBack);
    if (mutedNow != requested)
        qCWarning(lcMicMute).noquote()
            << QStringLiteral("[MicMute] setMute(%1) no aplicado: el micrófono sigue %2")
                   .arg(word(requested),
                        mutedNow ? QStringLiteral("silenciado") : QStringLiteral("activo"));
    showHud(mutedNow);
    if (onStateChange)
        onStateChange();
    if (applied)
        applied(mutedNow);
}

void MicrophoneMuteController::showHud(bool muted) {
    hud_.reset();
    hudStep_.stop();
    hud_ = std::make_unique<MicrophoneHud>(muted);
    hud_->setWindowOpacity(0);
    hud_->present();
    auto* fadeIn = new QPropertyAnimation(hud_.get(), "windowOpacity", hud_.get());
    fadeIn->setDuration(200);
    fadeIn->setEndValue(1.0);
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    hudStep_ = clock_.singleShot(kHudVisible, this, [this] { fadeOut(); });
}

void MicrophoneMuteController::fadeOut() {
    if (!hud_)
        return;
    auto* fade = new QPropertyAnimation(hud_.get(), "windowOpacity", hud_.get());
    fade->setDuration(int(kHudFadeOut.count()));
    fade->setEndValue(0.0);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    hudStep_ = clock_.singleShot(kHudFadeOut, this, [this] { hud_.reset(); });
}

} // namespace zorvik
