#pragma once

#include "channel/MethodCall.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <memory>
#include <optional>

namespace zorvik {

class AppEngine;
class MenuChannelRouter;
class LocalInferenceEngine;
class ToastService;

// The main engine's AI controller: prepares the model in the background with a download state
// the note editor shows, and lets the translate panel take the editor's text and write the
// accepted result back.
class AiAssistController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int downloadProgress READ downloadProgressForViews NOTIFY downloadProgressChanged)
    Q_PROPERTY(QString downloadText READ downloadText NOTIFY downloadProgressChanged)
    Q_PROPERTY(bool modelReady READ modelReady NOTIFY modelReadyChanged)
    Q_PROPERTY(bool downloading READ downloading NOTIFY downloadingChanged)
    Q_PROPERTY(bool downloadFailed READ downloadFailed NOTIFY downloadFailedChanged)
    Q_PROPERTY(QString downloadError READ downloadErrorForViews NOTIFY downloadErrorChanged)
public:
    // A range of the editor's text, UTF-16 offsets.
    struct TextRange {
        int start = -1;
        int end = -1;
    };

    AiAssistController(AppEngine& engine, std::shared_ptr<LocalInferenceEngine> inference);
    ~AiAssistController() override;

    static AiAssistController* create(QQmlEngine* qml, QJSEngine*);

    void onInit();
    void onClose();

    const std::optional<int>& downloadProgress() const { return downloadProgress_; }
    int downloadProgressForViews() const { return downloadProgress_.value_or(-1); }
    QString downloadText() const;
    bool modelReady() const { return modelReady_; }
    bool downloading() const { return downloading_; }
    bool downloadFailed() const { return downloadFailed_; }
    const std::optional<QString>& downloadError() const { return downloadError_; }
    QString downloadErrorForViews() const { return downloadError_.value_or(QString()); }
    const std::optional<TextRange>& capturedRange() const { return capturedRange_; }

    // The download-failed banner's tap.
    Q_INVOKABLE void retryModelDownload();
    QFuture<void> _prepareModelInBackground();

    std::optional<QString> getInputText();
    QFuture<void> onHeadlessCaptureEditor(const MethodCall& call);
    QFuture<void> onHeadlessAcceptToEditor(const MethodCall& call);
    void acceptOutput(const QString& output);

    // Where an offset of the text lands when [start, end) is replaced by replacementLength
    // characters: before the range it stays, inside it goes to the new end, after it moves by
    // the change in length; always within the new text of newLength.
    static int mapOffset(int offset, int start, int end, int replacementLength, int newLength);

signals:
    void downloadProgressChanged();
    void modelReadyChanged();
    void downloadingChanged();
    void downloadFailedChanged();
    void downloadErrorChanged();

private:
    bool captureIsStale(const QString& text) const;
    void setDownloadProgress(std::optional<int> progress);
    void setModelReady(bool ready);
    void setDownloading(bool downloading);
    void setDownloadFailed(bool failed);
    void fail(const QString& error);
    void finishPreparation();

    AppEngine& engine_;
    std::shared_ptr<LocalInferenceEngine> inference_;
    bool initialised_ = false;
    // Kept from onInit: the engine's container is gone by the time the controller closes.
    QPointer<MenuChannelRouter> router_;

    std::optional<int> downloadProgress_;
    bool modelReady_ = false;
    bool downloading_ = false;
    bool downloadFailed_ = false;
    std::optional<QString> downloadError_;
    std::optional<TextRange> capturedRange_;
    std::optional<QString> capturedText_;
};

} // namespace zorvik
