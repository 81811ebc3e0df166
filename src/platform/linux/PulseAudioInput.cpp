#include "platform/linux/PulseAudioInput.h"

#include "ground/logging/LogCategories.h"

#include <QPointer>

#include <algorithm>

#include <pulse/pulseaudio.h>

namespace zorvik {

// One fetch of the default source, answering a write when it follows one.
struct PulseAudioInput::Query {
    Query(PulseAudioInput* input, Done done) : input(input), done(std::move(done)) {}

    PulseAudioInput* input;
    Done done;
    int error = 0;
    Fetched fetched;
};

PulseAudioInput::PulseAudioInput(QObject* parent) : QObject(parent) {}

void PulseAudioInput::start() {
    if (loop_)
        return;
    loop_ = pa_threaded_mainloop_new();
    if (!loop_)
        return;
    pa_threaded_mainloop_set_name(loop_, "zorvik-pulse");
    pa_threaded_mainloop_lock(loop_);
    connectContext();
    pa_threaded_mainloop_unlock(loop_);
    if (pa_threaded_mainloop_start(loop_) < 0)
        qCWarning(lcMicMute) << "[MicMute] no se pudo iniciar el hilo de PulseAudio";
}

PulseAudioInput::~PulseAudioInput() {
    if (!loop_)
        return;
    pa_threaded_mainloop_lock(loop_);
    if (retry_) {
        pa_threaded_mainloop_get_api(loop_)->time_free(retry_);
        retry_ = nullptr;
    }
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    pa_threaded_mainloop_unlock(loop_);
    pa_threaded_mainloop_stop(loop_);
    pa_threaded_mainloop_free(loop_);
}

void PulseAudioInput::connectContext() {
    pa_proplist* props = pa_proplist_new();
    pa_proplist_sets(props, PA_PROP_APPLICATION_NAME, "Zorvik");
    pa_proplist_sets(props, PA_PROP_APPLICATION_ID, "net.zorvik.app");
    context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(loop_), "Zorvik", props);
    pa_proplist_free(props);
    if (!context_)
        return;
    pa_context_set_state_callback(context_, &PulseAudioInput::onContextState, this);
    pa_context_set_subscribe_callback(
        context_,
        [](pa_context*, pa_subscription_event_type_t, uint32_t, void* self) {
            static_cast<PulseAudioInput*>(self)->fetch(
                new Query{static_cast<PulseAudioInput*>(self), {}});
        },
        this);
    // Without a server: wait for one to appear rather than failing or spawning one.
    const auto flags = pa_context_flags_t(PA_CONTEXT_NOAUTOSPAWN | PA_CONTEXT_NOFAIL);
    if (pa_context_connect(context_, nullptr, flags, nullptr) >= 0)
        return;
    // libpulse waits for a server on D-Bus only; with no bus it gives up without an error code.
    const int error = pa_context_errno(context_);
    if (!connectFailureLogged_)
        qCWarning(lcMicMute).noquote()
            << "[MicMute] cannot connect to PulseAudio:"
            << (error != 0 ? QString::fromUtf8(pa_strerror(error))
                           : QStringLiteral("no server is running, and no D-Bus to wait for one"));
    connectFailureLogged_ = true;
    scheduleReconnect();
}

std::chrono::milliseconds PulseAudioInput::reconnectDelayAfter(std::chrono::milliseconds last) {
    return std::min(2 * last, kLongestReconnectDelay);
}

// A server named by PULSE_SERVER, or one looked for without D-Bus, fails at once: try again a
// little later, and later still while it stays away, not in a busy loop.
void PulseAudioInput::scheduleReconnect() {
    if (retry_)
        return;
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(loop_);
    timeval when{};
    pa_timeval_add(pa_gettimeofday(&when), pa_usec_t(nextRetry_.count()) * PA_USEC_PER_MSEC);
    nextRetry_ = reconnectDelayAfter(nextRetry_);
    retry_ = api->time_new(
        api, &when,
        [](pa_mainloop_api* api, pa_time_event* event, const timeval*, void* data) {
            auto* input = static_cast<PulseAudioInput*>(data);
            api->time_free(event);
            input->retry_ = nullptr;
            input->reconnect();
        },
        this);
}

void PulseAudioInput::reconnect() {
    if (context_) {
        pa_context_set_state_callback(context_, nullptr, nullptr);
        pa_context_set_subscribe_callback(context_, nullptr, nullptr);
        pa_context_disconnect(context_);
        pa_context_unref(context_);
        context_ = nullptr;
    }
    connectContext();
}

void PulseAudioInput::onContextState(pa_context* context, void* data) {
    auto* self = static_cast<PulseAudioInput*>(data);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        self->ready_ = true;
        self->connectFailureLogged_ = false;
        self->nextRetry_ = kReconnectDelay;
        pa_operation_unref(pa_context_subscribe(
            context,
            pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER),
            nullptr, nullptr));
        self->fetch(new Query{self, {}});
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: {
        self->ready_ = false;
        QMetaObject::invokeMethod(
            self, [self] { self->deliver({}, {}, 0); }, Qt::QueuedConnection);
        // The server went away: a new context waits for the next one. Not from inside this
        // callback of the old context.
        self->scheduleReconnect();
        break;
    }
    default:
        break;
    }
}

void PulseAudioInput::fetch(Query* query) {
    // The finishing step: hands the fetched state (and the write's answer) to the GUI thread.
    static const auto finish = [](Query* q) {
        PulseAudioInput* self = q->input;
        QMetaObject::invokeMethod(
            self,
            [self, fetched = q->fetched, done = q->done, error = q->error] {
                self->deliver(fetched, done, error);
            },
            Qt::QueuedConnection);
        delete q;
    };
    pa_operation* op = pa_context_get_server_info(
        context_,
        [](pa_context* context, const pa_server_info* info, void* data) {
            auto* q = static_cast<Query*>(data);
            if (!info || !info->default_source_name) {
                finish(q);
                return;
            }
            pa_operation* sourceOp = pa_context_get_source_info_by_name(
                context, info->default_source_name,
                [](pa_context*, const pa_source_info* source, int eol, void* data) {
                    auto* q = static_cast<Query*>(data);
                    if (source) {
                        AudioInputState state;
                        state.device = QString::fromUtf8(source->name);
                        state.muted = source->mute != 0;
                        if (source->volume.channels > 0)
                            state.volume = double(pa_cvolume_avg(&source->volume)) / PA_VOLUME_NORM;
                        q->fetched = {state, source->volume.channels};
                        return;
                    }
                    if (eol != 0)
                        finish(q);
                },
                q);
            if (sourceOp)
                pa_operation_unref(sourceOp);
            else
                finish(q);
        },
        query);
    if (op)
        pa_operation_unref(op);
    else
        finish(query);
}

void PulseAudioInput::onWritten(pa_context* context, int success, void* data) {
    auto* query = static_cast<Query*>(data);
    if (!success) {
        const int error = pa_context_errno(context);
        query->error = error != 0 ? error : int(PA_ERR_UNKNOWN);
    }
    query->input->fetch(query);
}

void PulseAudioInput::setMuted(const QString& device, bool muted, Done done) {
    if (!loop_) {
        failNow(std::move(done));
        return;
    }
    pa_threaded_mainloop_lock(loop_);
    pa_operation* op = nullptr;
    auto* query = new Query{this, done};
    if (ready_)
        op = pa_context_set_source_mute_by_name(context_, device.toUtf8().constData(), muted,
                                                &PulseAudioInput::onWritten, query);
    pa_threaded_mainloop_unlock(loop_);
    if (op) {
        pa_operation_unref(op);
        return;
    }
    delete query;
    failNow(std::move(done));
}

void PulseAudioInput::setVolume(const QString& device, double volume, Done done) {
    if (!loop_ || channels_ == 0) {
        failNow(std::move(done));
        return;
    }
    pa_cvolume levels;
    pa_cvolume_set(&levels, channels_, pa_volume_t(std::max(0.0, volume) * PA_VOLUME_NORM));
    pa_threaded_mainloop_lock(loop_);
    pa_operation* op = nullptr;
    auto* query = new Query{this, done};
    if (ready_)
        op = pa_context_set_source_volume_by_name(context_, device.toUtf8().constData(), &levels,
                                                  &PulseAudioInput::onWritten, query);
    pa_threaded_mainloop_unlock(loop_);
    if (op) {
        pa_operation_unref(op);
        return;
    }
    delete query;
    failNow(std::move(done));
}

void PulseAudioInput::failNow(Done done) {
    if (!done)
        return;
    QMetaObject::invokeMethod(
        this, [this, done] { done(PA_ERR_CONNECTIONREFUSED, state_); }, Qt::QueuedConnection);
}

void PulseAudioInput::deliver(const Fetched& fetched, Done done, int error) {
    const bool otherDevice = (state_ ? state_->device : QString()) !=
                             (fetched.state ? fetched.state->device : QString());
    const bool changed = state_ != fetched.state;
    state_ = fetched.state;
    channels_ = fetched.channels;
    if (handler_ && otherDevice)
        handler_(Change::DefaultDevice);
    else if (handler_ && changed)
        handler_(Change::State);
    if (done)
        done(error, state_);
}

} // namespace zorvik
