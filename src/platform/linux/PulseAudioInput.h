#pragma once

#include "platform/AudioInput.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

struct pa_context;
struct pa_time_event;
struct pa_threaded_mainloop;

namespace zorvik {

// The default source of the PulseAudio server (or PipeWire's pulse server) through libpulse on
// its own thread. The source's state is fetched again on every change notification of the
// server and handed to the GUI thread, so current() never waits. A server that goes away is
// waited for; the client never starts one itself.
class PulseAudioInput : public QObject, public AudioInput {
    Q_OBJECT
public:
    // The first try again after a failure; each further one waits twice as long, up to the
    // longest: without a bus to wait on, every try of libpulse forks D-Bus's autolauncher.
    static constexpr std::chrono::milliseconds kReconnectDelay{1000};
    static constexpr std::chrono::milliseconds kLongestReconnectDelay{64000};
    static std::chrono::milliseconds reconnectDelayAfter(std::chrono::milliseconds last);

    explicit PulseAudioInput(QObject* parent = nullptr);
    ~PulseAudioInput() override;

    // Opens libpulse and connects to the server; until then there is no state and every write
    // fails. Once is enough.
    void start();

    std::optional<AudioInputState> current() const override { return state_; }
    void setMuted(const QString& device, bool muted, Done done) override;
    void setVolume(const QString& device, double volume, Done done) override;
    void setChangeHandler(std::function<void(Change)> handler) override {
        handler_ = std::move(handler);
    }

private:
    struct Query;
    struct Fetched {
        std::optional<AudioInputState> state;
        quint8 channels = 0;
    };

    // Pulse thread, with the main loop locked.
    void connectContext();
    void scheduleReconnect();
    void reconnect();
    void fetch(Query* query);
    static void onContextState(pa_context* context, void* self);
    static void onWritten(pa_context* context, int success, void* query);
    // GUI thread.
    void deliver(const Fetched& fetched, Done done, int error);
    void failNow(Done done);

    pa_threaded_mainloop* loop_ = nullptr;
    pa_context* context_ = nullptr;
    pa_time_event* retry_ = nullptr;
    bool ready_ = false;                                    // pulse thread
    bool connectFailureLogged_ = false;                     // pulse thread: once per outage
    std::chrono::milliseconds nextRetry_ = kReconnectDelay; // pulse thread
    std::optional<AudioInputState> state_;
    quint8 channels_ = 0;
    std::function<void(Change)> handler_;
};

} // namespace zorvik
