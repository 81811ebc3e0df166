/*
 * Keeps the floating panel's state in step with the host. Handlers registered on the router
 * receive the shown text, streamed tokens, completion and errors, and requests and panel commands
 * go back through the same router. Each show, reset or tone change bumps a generation counter, and
 * frames tagged with an older generation are dropped, so a stale stream cannot mix into the new
 * one. Streamed text is kept whole in output_ but pushed to the paragraph model at most once per
 * frame through a clock timer. A shown result is snapshotted before the state is cleared, so a
 * later restore call can bring it back.
 */
#include "app/features/translate_shortcut/presentation/TranslateShortcutController.h"

#include "app/core/channels/MenuChannelRouter.h"
#include "app/features/ai_assist/domain/LanguageDetector.h"
#include "app/features/translate_shortcut/domain/LargeText.h"
#include "app/features/translate_shortcut/presentation/TranslatePanelKeyModel.h"
#include "channel/CardFrames.h"
#include "channel/ChannelArguments.h"
#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "channel/TranslateDoneFrame.h"
#include "channel/TranslateKeys.h"
#include "channel/TranslateRequest.h"
#include "channel/TranslateShow.h"
#include "channel/TranslateTokenFrame.h"
#include "ground/async/Clock.h"
#include "ground/logging/LogCategories.h"
#include "platform/Pasteboard.h"

#include <QVariantList>

namespace zorvik {
namespace {

// Host handlers must return a future; every handler here finishes its work synchronously, so an
// already finished future is returned.
QFuture<void> done() {
    return QtFuture::makeReadyFuture();
}

// Trailing white space removed, leading kept.
QString trimmedEnd(const QString& text) {
    // Walks back from the end past white space; for example, "  hi \n" gives "  hi", and an
    // all-space text gives an empty one.
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).isSpace())
        --end;
    return text.left(end);
}

} // namespace

TranslateShortcutController::TranslateShortcutController(MenuChannelRouter& router,
                                                         MethodChannel& channel,
                                                         Pasteboard* clipboard,
                                                         AfterNextFrame afterNextFrame,
                                                         Clock& clock)
    : router_(router), channel_(&channel), clipboard_(clipboard),
      afterNextFrame_(std::move(afterNextFrame)), clock_(clock) {}

// Removing the handlers here stops the router from calling in after destruction, even when onClose
// was never called.
TranslateShortcutController::~TranslateShortcutController() {
    onClose();
}

void TranslateShortcutController::onInit() {
    using Call = std::function<QFuture<void>(TranslateShortcutController&, const MethodCall&)>;
    // Member functions and lambdas share the Call signature, so a single loop can register every
    // host method.
    const QList<std::pair<const char*, Call>> handlers{
        {MenuMethods::kTranslateShow, &TranslateShortcutController::onTranslateShow},
        {MenuMethods::kTranslateToken, &TranslateShortcutController::onTranslateToken},
        {MenuMethods::kTranslateDone, &TranslateShortcutController::onTranslateDone},
        {MenuMethods::kTranslateError, &TranslateShortcutController::onTranslateError},
        {MenuMethods::kTranslatePanelShown,
         [](TranslateShortcutController& c, const MethodCall&) { return c.onPanelShown(); }},
        {MenuMethods::kTranslateFocusPanel,
         [](TranslateShortcutController& c, const MethodCall&) {
             emit c.focusRequested();
             return done();
         }},
        {MenuMethods::kTranslatePanelWillShow,
         [](TranslateShortcutController& c, const MethodCall&) {
             emit c.panelWillShow();
             return done();
         }},
        {MenuMethods::kTranslateDismiss,
         [](TranslateShortcutController& c, const MethodCall&) {
             c.dismiss();
             return done();
         }},
        {MenuMethods::kTranslateRestoreLast, &TranslateShortcutController::onRestoreLast},
    };
    // The router keeps these lambdas; the QPointer turns a call arriving after the controller is
    // gone into a finished future instead of a call on a deleted object.
    QPointer<TranslateShortcutController> self(this);
    for (const auto& [method, handler] : handlers) {
        router_.addHandler(QString::fromLatin1(method), [self, handler](const MethodCall& call) {
            return self ? handler(*self, call) : done();
        });
    }
}

void TranslateShortcutController::onClose() {
    // This list has to name the same methods onInit registers, or a handler stays behind on the
    // router.
    for (const char* method :
         {MenuMethods::kTranslateShow, MenuMethods::kTranslateToken, MenuMethods::kTranslateDone,
          MenuMethods::kTranslateError, MenuMethods::kTranslatePanelShown,
          MenuMethods::kTranslateFocusPanel, MenuMethods::kTranslatePanelWillShow,
          MenuMethods::kTranslateDismiss, MenuMethods::kTranslateRestoreLast})
        router_.removeHandler(QString::fromLatin1(method));
}

QString TranslateShortcutController::directionWord() const {
    // With no strong direction detected, the word for autoDetect is shown.
    return translationDirectionName(direction_.value_or(TranslationDirection::autoDetect));
}

QFuture<void> TranslateShortcutController::onTranslateShow(const MethodCall& call) {
    const TranslateShow show = TranslateShow::fromMap(call.arguments);
    // Surrounding white space is trimmed, so a text of only spaces counts as empty.
    const QString text = show.text.trimmed();
    setMode(Mode(show.mode));
    setSource(Source(show.source));
    // Rewrite always starts from the default improve tone, not from the tone of the last session.
    if (mode_ == Mode::Rewrite)
        setTone(ImprovementTone::improve());
    // Every show starts a new generation: late pieces of the last session are dropped.
    ++gen_;
    // Empty text clears the panel and shows the empty state without asking the host for anything.
    if (text.isEmpty()) {
        setOriginal(std::nullopt);
        setDirection(std::nullopt);
        setOutput({});
        setErrorMessage({});
        setWide(false);
        pendingWide_ = false;
        setStatus(Status::Empty);
        return done();
    }
    // Widening is only remembered here; applyPendingWide carries it out once the first piece of
    // the answer or its end arrives.
    pendingWide_ = isLargeText(text);
    setDirection(LanguageDetector::strongDirectionFor(text));
    setOriginal(text);
    setOutput({});
    setErrorMessage({});
    // The original and the direction must be set before sendRequest, because the request is built
    // from them.
    setStatus(Status::Loading);
    sendRequest();
    return done();
}

void TranslateShortcutController::sendRequest() {
    // The request carries the current generation so the host's frames can be matched to it; only
    // Rewrite sends the tone's instruction, and other modes send an empty string.
    const TranslateRequest request{
        originalText(), direction_.value_or(TranslationDirection::autoDetect), TranslateMode(mode_),
        mode_ == Mode::Rewrite ? tone_.instruction : QString(), gen_};
    router_.invoke(QString::fromLatin1(MenuMethods::kTranslateRequest), request.toMap())
        .onFailed(this, [](const std::exception& e) {
            qCWarning(lcTranslate).noquote() << "[Translate] translateRequest failed:" << e.what();
            return QVariant();
        });
}

bool TranslateShortcutController::isCurrent(std::optional<qint64> gen) const {
    // A frame with no generation is accepted; one older than gen_ is dropped. For example, after
    // two shows gen_ is 2, so a token tagged 1 is ignored.
    return !gen || *gen >= gen_;
}

QFuture<void> TranslateShortcutController::onTranslateToken(const MethodCall& call) {
    const TranslateTokenFrame frame = TranslateTokenFrame::fromMap(call.arguments);
    if (!isCurrent(frame.gen))
        return done();
    // The piece may be held for the current frame, but the status moves to Result on the first
    // token, so loading ends as soon as text streams in.
    appendOutput(frame.token);
    setStatus(Status::Result);
    applyPendingWide();
    return done();
}

QFuture<void> TranslateShortcutController::onTranslateDone(const MethodCall& call) {
    if (!isCurrent(TranslateDoneFrame::fromMap(call.arguments).gen))
        return done();
    // Whatever is still held is shown at once rather than waiting for the timer, so the full text
    // is on screen when the status becomes Result.
    outputFrame_.stop();
    showPendingOutput();
    setStatus(Status::Result);
    applyPendingWide();
    return done();
}

QFuture<void> TranslateShortcutController::onTranslateError(const MethodCall& call) {
    const TranslateErrorFrame frame = TranslateErrorFrame::fromMap(call.arguments);
    if (!isCurrent(frame.gen))
        return done();
    setErrorMessage(frame.message);
    setStatus(Status::Error);
    return done();
}

void TranslateShortcutController::applyPendingWide() {
    // Widens at most once per session: only when a large text is pending and the panel is not wide
    // yet.
    if (!pendingWide_ || wide_)
        return;
    setWide(true);
    requestWidePanel();
}

void TranslateShortcutController::requestWidePanel() {
    // Failures are swallowed, and wide_ stays true either way.
    router_
        .invoke(QString::fromLatin1(MenuMethods::kTranslateSetPanelWide),
                QVariantMap{{TranslateKeys::kWide, true}})
        .onFailed(this, [] { return QVariant(); });
}

QFuture<void> TranslateShortcutController::onPanelShown() {
    // reset snapshots any shown result before clearing, so opening the panel does not lose it for
    // a restore.
    reset();
    emit focusRequested();
    // The ready call waits for the first drawn frame; the QPointer covers a controller destroyed
    // before that frame.
    if (afterNextFrame_) {
        QPointer<TranslateShortcutController> self(this);
        afterNextFrame_([self] {
            if (self)
                self->router_.invoke(QString::fromLatin1(MenuMethods::kTranslatePanelReady))
                    .onFailed(self.data(), [] { return QVariant(); });
        });
    }
    return done();
}

void TranslateShortcutController::reset() {
    // The snapshot has to be taken before the output and status are cleared below, or the result
    // would be lost.
    snapshotIfResult();
    // Bumping the generation drops any frames still arriving for the previous session.
    ++gen_;
    setOriginal(std::nullopt);
    setDirection(std::nullopt);
    setOutput({});
    setErrorMessage({});
    setStatus(Status::Loading);
    setMode(Mode::Translate);
    setTone(ImprovementTone::improve());
    setSource(Source::External);
    setWide(false);
    pendingWide_ = false;
}

void TranslateShortcutController::snapshotIfResult() {
    // Only a non-blank result is kept; a loading, failed or empty session leaves the earlier
    // snapshot in place.
    if (status_ == Status::Result && !output_.trimmed().isEmpty())
        snapshot_ = Snapshot{originalText(), output_, mode_, tone_};
}

bool TranslateShortcutController::hasLiveSession() const {
    // A session is live when it still has something to show: a loading or failed one needs an
    // original, and a result needs non-blank output. The empty state never counts as live.
    switch (status_) {
    case Status::Loading:
    case Status::Error:
        return original_.has_value();
    case Status::Result:
        return !output_.trimmed().isEmpty();
    case Status::Empty:
        break;
    }
    return false;
}

QFuture<void> TranslateShortcutController::onRestoreLast(const MethodCall& call) {
    snapshotIfResult();
    // There are three cases: a live session is left as it is; with no snapshot, an error says
    // there is nothing to restore; otherwise the snapshot is brought back as a result.
    if (hasLiveSession()) {
        // Only an origin equal to the external word switches the source; a missing or other origin
        // keeps it.
        if (ChannelArguments(call.arguments).optionalString(TranslateKeys::kOrigin) ==
            translateSourceWord(TranslateSource::External))
            setSource(Source::External);
        // A session that is already wide asks the host again for the wide panel.
        if (wide_)
            requestWidePanel();
    } else if (!snapshot_) {
        setOriginal(std::nullopt);
        setDirection(std::nullopt);
        setOutput({});
        setMode(Mode::Translate);
        setTone(ImprovementTone::improve());
        setSource(Source::External);
        setWide(false);
        pendingWide_ = false;
        setErrorMessage(QString::fromLatin1(kNothingToRestore));
        setStatus(Status::Error);
    } else {
        setMode(snapshot_->mode);
        setTone(snapshot_->tone);
        setOutput(snapshot_->output);
        // An empty snapshot original is stored as no original, so hasOriginal is false and tone
        // changes are refused.
        setOriginal(snapshot_->original.isEmpty() ? std::nullopt
                                                  : std::optional(snapshot_->original));
        // The snapshot keeps no direction, so the restored session has none.
        setDirection(std::nullopt);
        setErrorMessage({});
        setSource(Source::External);
        // Wideness is worked out again from the restored original; a panel that is already wide
        // stays wide.
        pendingWide_ = isLargeText(snapshot_->original);
        applyPendingWide();
        setStatus(Status::Result);
    }
    emit focusRequested();
    return done();
}

QString TranslateShortcutController::exportOutput() const {
    // Both copy and paste export the output without trailing white space.
    return trimmedEnd(output_);
}

void TranslateShortcutController::copy() {
    const QString text = exportOutput();
    // Blank output, or no clipboard, copies nothing.
    if (!text.isEmpty() && clipboard_)
        clipboard_->writeText(text);
}

void TranslateShortcutController::paste() {
    const QString text = exportOutput();
    if (text.isEmpty())
        return;
    // Text from the editor goes straight back to it; from anywhere else it is put on the clipboard
    // and the host is asked to paste.
    if (source_ == Source::Editor) {
        router_
            .invoke(QString::fromLatin1(MenuMethods::kTranslateAcceptToEditor),
                    QVariantMap{{TranslateKeys::kText, text}})
            .onFailed(this, [] { return QVariant(); });
        return;
    }
    if (clipboard_)
        clipboard_->writeText(text);
    router_.invoke(QString::fromLatin1(MenuMethods::kTranslatePaste)).onFailed(this, [] {
        return QVariant();
    });
}

void TranslateShortcutController::dismiss() {
    router_.invoke(QString::fromLatin1(MenuMethods::kTranslateHidePanel)).onFailed(this, [] {
        return QVariant();
    });
}

void TranslateShortcutController::selectOfferedTone(int index) {
    // An out-of-range index gives null from at(), and nothing is selected.
    if (const ImprovementTone* tone = tones_.at(index))
        selectTone(*tone);
}

bool TranslateShortcutController::selectCustomTone(const QString& text) {
    const QString instruction = text.trimmed();
    if (instruction.isEmpty())
        return false;
    selectTone(ImprovementTone::custom(instruction));
    return true;
}

void TranslateShortcutController::selectTone(const ImprovementTone& tone) {
    // A tone applies only in Rewrite with a non-blank original. Picking the tone whose result is
    // already shown does nothing, but the same tone while loading or after an error is sent again.
    if (mode_ != Mode::Rewrite || (tone == tone_ && status_ == Status::Result) || !hasOriginal())
        return;
    setTone(tone);
    // The host's running answer is cancelled first. The .then runs whether or not the cancel
    // succeeded, because onFailed turns a failure into an empty value.
    router_.invoke(QString::fromLatin1(MenuMethods::kTranslateCancel))
        .onFailed(this, [] { return QVariant(); })
        .then(this, [this](const QVariant&) {
            setOutput({});
            setErrorMessage({});
            setStatus(Status::Loading);
            // A new generation drops late frames of the cancelled answer; the direction is
            // detected again from the same original.
            ++gen_;
            setDirection(LanguageDetector::strongDirectionFor(originalText()));
            sendRequest();
        });
}

void TranslateShortcutController::reportCardFrame(qreal x, qreal y, qreal width, qreal height) {
    // A card not laid out yet, or a channel that is already gone, sends nothing.
    if (!channel_ || width <= 0 || height <= 0)
        return;
    const CardFrames frames{{QRectF(x, y, width, height)}, kCornerRadius};
    channel_->invokeMethod(QString::fromLatin1(MenuMethods::kTranslateUpdateCardFrames),
                           frames.toMap(), [](const MethodResult&) {});
}

bool TranslateShortcutController::handleQtKey(int key, bool isAutoRepeat, bool toneFieldFocused) {
    // The key model needs only one piece of controller state: whether a result is shown.
    const auto action = TranslatePanelKeyModel::actionFor(
        {key, isAutoRepeat, toneFieldFocused, status_ == Status::Result});
    if (!action)
        return false;
    using A = TranslatePanelKeyModel::Action;
    switch (*action) {
    case A::scrollDown:
        emit scrollBodyRequested(kScrollStep);
        break;
    case A::scrollUp:
        emit scrollBodyRequested(-kScrollStep);
        break;
    case A::dismiss:
        dismiss();
        break;
    case A::copy:
        copy();
        break;
    case A::paste:
        paste();
        break;
    }
    // True tells the screen the panel took the key.
    return true;
}

void TranslateShortcutController::setStatus(Status status) {
    if (status_ != status) {
        status_ = status;
        emit statusChanged();
    }
}

void TranslateShortcutController::setMode(Mode mode) {
    if (mode_ != mode) {
        mode_ = mode;
        look_.setMode(TranslateMode(mode));
        emit modeChanged();
    }
}

void TranslateShortcutController::setSource(Source source) {
    if (source_ != source) {
        source_ = source;
        emit sourceChanged();
    }
}

void TranslateShortcutController::setTone(const ImprovementTone& tone) {
    tones_.setCurrent(tone);
    if (!(tone_ == tone)) {
        tone_ = tone;
        emit toneChanged();
    }
}

void TranslateShortcutController::setOriginal(const std::optional<QString>& original) {
    if (original_ != original) {
        original_ = original;
        emit originalChanged();
    }
}

void TranslateShortcutController::setDirection(std::optional<TranslationDirection> direction) {
    if (direction_ != direction) {
        direction_ = direction;
        emit directionChanged();
    }
}

void TranslateShortcutController::setOutput(const QString& output) {
    // Replacing the output stops the frame timer, so a held piece is not appended on top of the
    // new text.
    outputFrame_.stop();
    // A change counts when the text differs or part of it is not shown yet. For example, output
    // "ab" with one character shown still resets the paragraphs on setOutput("ab").
    const bool changed = output_ != output || shownLength_ != output.size();
    output_ = output;
    shownLength_ = output.size();
    if (changed) {
        paragraphs_.setText(output);
        emit outputChanged();
    }
}

void TranslateShortcutController::appendOutput(const QString& piece) {
    output_ += piece;
    // With no frame pending, the piece shows at once; otherwise it waits in output_ for the timer.
    if (!outputFrame_.isActive())
        showPendingOutput();
}

void TranslateShortcutController::showPendingOutput() {
    if (shownLength_ == output_.size())
        return;
    // Only the unseen tail is appended; for example, with 5 of 12 characters shown, characters 5
    // to 11 are added.
    paragraphs_.append(QStringView(output_).mid(shownLength_));
    shownLength_ = output_.size();
    emit outputChanged();
    // Pieces arriving within the next frame are batched. When the timer fires with nothing new, no
    // timer is armed again, so the next piece shows right away.
    outputFrame_ = clock_.singleShot(kOutputFrame, this, [this] { showPendingOutput(); });
}

void TranslateShortcutController::setWide(bool wide) {
    if (wide_ != wide) {
        wide_ = wide;
        emit wideChanged();
    }
}

void TranslateShortcutController::setErrorMessage(const QString& message) {
    if (errorMessage_ != message) {
        errorMessage_ = message;
        emit errorMessageChanged();
    }
}

} // namespace zorvik
