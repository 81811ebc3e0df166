#include "app/features/ai_assist/presentation/AiAssistController.h"

#include "app/common/NoteEditorField.h"
#include "app/common/ToastService.h"
#include "app/common/presentation/TextFieldState.h"
#include "app/core/channels/MenuChannelRouter.h"
#include "app/core/engine/AppEngine.h"
#include "app/core/engine/EngineSingleton.h"
#include "app/features/ai_assist/domain/LocalInferenceEngine.h"
#include "channel/ChannelArguments.h"
#include "channel/MenuMethods.h"
#include "channel/TranslateKeys.h"
#include "channel/TranslateMode.h"
#include "ground/logging/LogCategories.h"
#include "platform/Pasteboard.h"

#include <algorithm>

namespace zorvik {

AiAssistController::AiAssistController(AppEngine& engine,
                                       std::shared_ptr<LocalInferenceEngine> inference)
    : engine_(engine), inference_(std::move(inference)) {}

AiAssistController::~AiAssistController() {
    onClose();
}

AiAssistController* AiAssistController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<AiAssistController>(qml);
}

void AiAssistController::onInit() {
    if (initialised_)
        return;
    initialised_ = true;
    router_ = &MenuChannelRouter::instance(engine_);
    MenuChannelRouter& router = MenuChannelRouter::instance(engine_);
    QPointer<AiAssistController> self(this);
    router.addHandler(MenuMethods::kHeadlessCaptureEditor, [self](const MethodCall& call) {
        return self ? self->onHeadlessCaptureEditor(call) : QtFuture::makeReadyFuture();
    });
    router.addHandler(MenuMethods::kHeadlessAcceptToEditor, [self](const MethodCall& call) {
        return self ? self->onHeadlessAcceptToEditor(call) : QtFuture::makeReadyFuture();
    });
    _prepareModelInBackground();
}

void AiAssistController::onClose() {
    if (!initialised_)
        return;
    initialised_ = false;
    if (MenuChannelRouter* router = router_.data()) {
        router->removeHandler(MenuMethods::kHeadlessCaptureEditor);
        router->removeHandler(MenuMethods::kHeadlessAcceptToEditor);
    }
}

QString AiAssistController::downloadText() const {
    QString text = QStringLiteral("Downloading AI model… ");
    if (downloadProgress_)
        text += QString::number(*downloadProgress_) + u'%';
    return text;
}

void AiAssistController::retryModelDownload() {
    if (!downloading_)
        _prepareModelInBackground();
}

QFuture<void> AiAssistController::_prepareModelInBackground() {
    setDownloadFailed(false);
    QPointer<AiAssistController> self(this);
    auto onProgress = [self](int percent) {
        if (self)
            self->setDownloadProgress(percent);
    };
    return inference_->isModelDownloaded()
        .then(this,
              [self, onProgress](bool downloaded) {
                  if (!self)
                      return QtFuture::makeReadyFuture();
                  if (downloaded) {
                      self->setModelReady(true);
                      return QtFuture::makeReadyFuture();
                  }
                  self->setDownloading(true);
                  // Joins a download that the headless path started already.
                  return self->inference_->ensureDownloaded(onProgress).then(self.data(), [self] {
                      if (!self)
                          return;
                      self->setModelReady(true);
                      ToastService::instance(self->engine_)
                          .showSuccess(QStringLiteral("AI model ready ✓"));
                  });
              })
        .unwrap()
        .onFailed(this,
                  [self](const std::exception& e) {
                      if (self)
                          self->fail(QString::fromUtf8(e.what()));
                  })
        .onFailed(this,
                  [self] {
                      if (self)
                          self->fail(QStringLiteral("unknown error"));
                  })
        .then(this, [self] {
            if (self)
                self->finishPreparation();
        });
}

void AiAssistController::fail(const QString& error) {
    downloadError_ = QStringLiteral("Could not download the AI model.\n") + error;
    emit downloadErrorChanged();
    setDownloadFailed(true);
    qCWarning(lcAiAssist).noquote() << "[AiAssist] model preparation failed:" << error;
    ToastService::instance(engine_).showError(
        QStringLiteral("AI model download failed. Tap to retry."));
}

void AiAssistController::finishPreparation() {
    setDownloading(false);
    setDownloadProgress(std::nullopt);
}

std::optional<QString> AiAssistController::getInputText() {
    auto* editor = engine_.services().tryFind<NoteEditorField>();
    if (!editor) {
        ToastService::instance(engine_).showWarning(QStringLiteral("No text to process"));
        return std::nullopt;
    }
    const TextFieldState::Value value = editor->editorField().value();
    const int start = std::min(value.selectionStart, value.selectionEnd);
    const int end = std::max(value.selectionStart, value.selectionEnd);
    if (value.hasSelection() && start != end && end <= value.text.size()) {
        capturedRange_ = TextRange{start, end};
        capturedText_ = value.text.mid(start, end - start);
        return capturedText_;
    }
    capturedRange_.reset();
    capturedText_ = value.text.isEmpty() ? std::nullopt : std::optional(value.text);
    return capturedText_;
}

QFuture<void> AiAssistController::onHeadlessCaptureEditor(const MethodCall& call) {
    namespace Key = TranslateKeys;
    const TranslateMode mode =
        translateModeFromWord(ChannelArguments(call.arguments).string(Key::kMode));
    const QString text = getInputText().value_or(QString());
    return MenuChannelRouter::instance(engine_)
        .invoke(MenuMethods::kHeadlessShowEditorText,
                QVariantMap{{Key::kText, text}, {Key::kMode, translateModeWord(mode)}})
        .then([](const QVariant&) {})
        .onFailed([](const std::exception& e) {
            qCWarning(lcAiAssist) << "[AiAssist] the panel did not take the text:" << e.what();
        });
}

QFuture<void> AiAssistController::onHeadlessAcceptToEditor(const MethodCall& call) {
    acceptOutput(ChannelArguments(call.arguments).string(TranslateKeys::kText));
    return QtFuture::makeReadyFuture();
}

void AiAssistController::acceptOutput(const QString& output) {
    if (output.isEmpty())
        return;
    if (auto* editor = engine_.services().tryFind<NoteEditorField>()) {
        TextFieldState& field = editor->editorField();
        const TextFieldState::Value value = field.value();
        const int length = int(value.text.size());
        const bool usable = capturedRange_ && capturedRange_->start >= 0 &&
                            capturedRange_->end >= 0 &&
                            capturedRange_->start != capturedRange_->end;
        if (!usable) {
            int start = value.selectionStart;
            int end = value.selectionEnd;
            if (start < 0 || end < 0)
                start = end = length;
            start = std::clamp(std::min(start, end), 0, length);
            end = std::clamp(std::max(value.selectionStart, value.selectionEnd), start, length);
            const int caret = start + int(output.size());
            field.setValue({value.text.left(start) + output + value.text.mid(end), caret, caret});
        } else if (captureIsStale(value.text)) {
            if (Pasteboard* pasteboard = engine_.platform().pasteboard)
                pasteboard->writeText(output);
            ToastService::instance(engine_).showWarning(
                QStringLiteral("Note changed during generation — result copied to clipboard"));
        } else {
            const int start = capturedRange_->start;
            const int end = capturedRange_->end;
            const QString text = value.text.left(start) + output + value.text.mid(end);
            const int replaced = int(output.size());
            const int newLength = int(text.size());
            field.setValue({text, mapOffset(value.selectionStart, start, end, replaced, newLength),
                            mapOffset(value.selectionEnd, start, end, replaced, newLength)});
        }
    }
    capturedRange_.reset();
    capturedText_.reset();
}

int AiAssistController::mapOffset(int offset, int start, int end, int replacementLength,
                                  int newLength) {
    int mapped = offset;
    if (offset > start && offset < end)
        mapped = start + replacementLength;
    else if (offset >= end && offset > start)
        mapped = offset + replacementLength - (end - start);
    return std::clamp(mapped, 0, newLength);
}

bool AiAssistController::captureIsStale(const QString& text) const {
    return !capturedText_ || text.size() < capturedRange_->end ||
           text.mid(capturedRange_->start, capturedRange_->end - capturedRange_->start) !=
               *capturedText_;
}

void AiAssistController::setDownloadProgress(std::optional<int> progress) {
    if (downloadProgress_ == progress)
        return;
    downloadProgress_ = progress;
    emit downloadProgressChanged();
}

void AiAssistController::setModelReady(bool ready) {
    if (modelReady_ == ready)
        return;
    modelReady_ = ready;
    emit modelReadyChanged();
}

void AiAssistController::setDownloading(bool downloading) {
    if (downloading_ == downloading)
        return;
    downloading_ = downloading;
    emit downloadingChanged();
}

void AiAssistController::setDownloadFailed(bool failed) {
    if (downloadFailed_ == failed)
        return;
    downloadFailed_ = failed;
    emit downloadFailedChanged();
}

} // namespace zorvik
