#include "app/features/ai_assist/data/GenerationQueue.h"

#include "app/core/model_runtime/RuntimeConversation.h"
#include "app/core/model_runtime/RuntimeModel.h"
#include "ground/async/FailedFuture.h"
#include "ground/logging/LogCategories.h"

#include <QTimer>

namespace zorvik {
namespace {

std::shared_ptr<QPromise<void>> startedPromise() {
    auto promise = std::make_shared<QPromise<void>>();
    promise->start();
    return promise;
}

} // namespace

GenerationQueue::GenerationQueue(Model model, QObject* parent)
    : QObject(parent), model_(std::move(model)) {}

GenerationQueue::~GenerationQueue() {
    if (session_) {
        disconnect(session_.get(), nullptr, this, nullptr);
        session_->close();
    }
}

QFuture<void> GenerationQueue::chain() const {
    if (pendingGenerations_ == 0 || !chain_)
        return QtFuture::makeReadyFuture();
    return chain_->future();
}

std::shared_ptr<GenerationStream> GenerationQueue::generate(const QString& prompt,
                                                            const GenerationConfig& config) {
    auto stream = std::make_shared<GenerationStream>();
    queued_.push_back(Generation{++nextGenerationId_, prompt, config, stream});
    if (pendingGenerations_++ == 0)
        chain_ = startedPromise();
    startNext();
    return stream;
}

void GenerationQueue::startNext() {
    if (current_ || queued_.empty())
        return;
    current_ = std::move(queued_.front());
    queued_.pop_front();
    // From here a cancel applies to this generation, even before its conversation exists.
    cancelled_ = false;
    const quint64 id = current_->id;
    // On a later turn, so the reader can connect to the stream first.
    QTimer::singleShot(0, this, [this, id] { run(id); });
}

void GenerationQueue::run(quint64 id) {
    if (!current_ || current_->id != id)
        return;
    const std::shared_ptr<GenerationStream> stream = current_->stream.lock();
    const std::shared_ptr<RuntimeModel> model = model_();
    if (!model) {
        if (stream)
            stream->fail(QString::fromUtf8(kNotReady));
        return finish();
    }
    if (!stream || stream->isClosed() || cancelled_)
        return finish();
    try {
        session_ = model->createConversation(current_->config.temperature);
        if (!session_)
            throw std::runtime_error("The model could not start a conversation.");
        RuntimeConversation* session = session_.get();
        connect(session, &RuntimeConversation::piece, this,
                [this, id](const QString& text) { onPiece(id, text); });
        connect(session, &RuntimeConversation::finished, this,
                [this, id] { onEnd(id, std::nullopt); });
        connect(session, &RuntimeConversation::failed, this,
                [this, id](const QString& message) { onEnd(id, message); });
        whenFinished(session_->sendQuery(current_->prompt), this,
                     [this, id](const QFuture<void>& sent) {
                         if (auto error = failureOf(sent))
                             onEnd(id, error);
                     });
    } catch (const std::exception& e) {
        if (stream)
            stream->fail(QString::fromUtf8(e.what()));
        finish();
    }
}

void GenerationQueue::onPiece(quint64 id, const QString& text) {
    if (!current_ || current_->id != id)
        return;
    const std::shared_ptr<GenerationStream> stream = current_->stream.lock();
    if (!stream || stream->isClosed())
        return finish(); // the reader went away: stop reading at once
    if (!cancelled_)
        stream->add(text);
}

void GenerationQueue::onEnd(quint64 id, const std::optional<QString>& error) {
    if (!current_ || current_->id != id)
        return;
    if (error) {
        if (const auto stream = current_->stream.lock())
            stream->fail(*error);
    }
    finish();
}

void GenerationQueue::finish() {
    if (session_) {
        disconnect(session_.get(), nullptr, this, nullptr);
        session_->close();
        // This may run inside one of the conversation's own signals: it is let go once they
        // have returned.
        QMetaObject::invokeMethod(
            this, [released = std::move(session_)] {}, Qt::QueuedConnection);
    }
    const std::shared_ptr<GenerationStream> stream =
        current_ ? current_->stream.lock() : std::shared_ptr<GenerationStream>();
    current_.reset();
    std::shared_ptr<QPromise<void>> settled;
    if (--pendingGenerations_ == 0)
        settled = std::move(chain_);
    // The reader may queue the next generation from these signals.
    if (stream)
        stream->close();
    if (settled)
        settled->finish();
    startNext();
}

QFuture<void> GenerationQueue::cancel() {
    cancelled_ = true;
    if (!session_)
        return QtFuture::makeReadyFuture();
    auto promise = startedPromise();
    QFuture<void> result = promise->future();
    try {
        whenFinished(session_->stop(), this, [promise](const QFuture<void>& stopped) {
            if (auto error = failureOf(stopped))
                qCWarning(lcAiAssist).noquote() << "[AI] stop failed:" << *error;
            promise->finish();
        });
    } catch (const std::exception& e) {
        qCWarning(lcAiAssist).noquote() << "[AI] stop failed:" << e.what();
        promise->finish();
    }
    return result;
}

} // namespace zorvik
