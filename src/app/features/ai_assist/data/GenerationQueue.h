#pragma once

#include "app/features/ai_assist/domain/GenerationConfig.h"
#include "app/features/ai_assist/domain/GenerationStream.h"

#include <QFuture>
#include <QObject>
#include <QPromise>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace zorvik {

class RuntimeConversation;
class RuntimeModel;

// The generations asked of the model, run one after another, each in a conversation of its
// own. A generation whose reader went away is skipped, or stops being read at once; a cancel
// applies to the running one. The decoding itself runs on the runtime's model worker.
class GenerationQueue : public QObject {
    Q_OBJECT
public:
    // The opened model when a generation starts; none fails it with kNotReady.
    using Model = std::function<std::shared_ptr<RuntimeModel>()>;

    static constexpr const char* kNotReady = "Engine not ready. Call ensureReady() first.";

    explicit GenerationQueue(Model model, QObject* parent = nullptr);
    ~GenerationQueue() override;

    // The stream's signals come on later turns of the event loop.
    std::shared_ptr<GenerationStream> generate(const QString& prompt,
                                               const GenerationConfig& config);
    // Stops the running generation; it then ends normally with the pieces received so far.
    QFuture<void> cancel();

    // True while any requested generation has not finished.
    bool generating() const { return pendingGenerations_ > 0; }
    // Completes when every generation requested so far has finished.
    QFuture<void> chain() const;

private:
    struct Generation {
        quint64 id = 0;
        QString prompt;
        GenerationConfig config;
        // The reader's stream; gone or closed when the reader went away.
        std::weak_ptr<GenerationStream> stream;
    };

    void startNext();
    void run(quint64 id);
    void onPiece(quint64 id, const QString& text);
    void onEnd(quint64 id, const std::optional<QString>& error);
    void finish();

    Model model_;
    std::deque<Generation> queued_;
    std::optional<Generation> current_;
    std::shared_ptr<RuntimeConversation> session_;
    bool cancelled_ = false;
    int pendingGenerations_ = 0;
    std::shared_ptr<QPromise<void>> chain_;
    quint64 nextGenerationId_ = 0;
};

} // namespace zorvik
