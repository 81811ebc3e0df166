#pragma once

#include "app/core/engine/EngineSingleton.h"
#include "app/features/ai_assist/domain/ImprovementTone.h"
#include "app/features/translate_shortcut/presentation/OutputParagraphModel.h"
#include "app/features/translate_shortcut/presentation/ToneListModel.h"
#include "app/features/translate_shortcut/presentation/TranslateModeLook.h"
#include "channel/CardFrames.h"
#include "channel/MethodCall.h"
#include "channel/TranslateErrorFrame.h"
#include "channel/TranslateMode.h"
#include "channel/TranslateSource.h"
#include "channel/TranslationDirection.h"
#include "ground/async/TimerHandle.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>

#include <chrono>
#include <functional>
#include <optional>

namespace zorvik {

class Clock;
class MenuChannelRouter;
class MethodChannel;
class Pasteboard;

// The state of the floating AI panel: takes the text the host shows, asks the host for the
// answer, accumulates it as it streams, widens the panel for large texts, remembers the last
// result, and runs the panel's actions (copy, paste or accept, tone, dismiss).
class TranslateShortcutController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(Status status READ status NOTIFY statusChanged)
    Q_PROPERTY(Mode mode READ mode NOTIFY modeChanged)
    Q_PROPERTY(Source source READ source NOTIFY sourceChanged)
    Q_PROPERTY(QString toneLabel READ toneLabel NOTIFY toneChanged)
    Q_PROPERTY(QString original READ originalText NOTIFY originalChanged)
    Q_PROPERTY(bool hasOriginal READ hasOriginal NOTIFY originalChanged)
    Q_PROPERTY(QString direction READ directionWord NOTIFY directionChanged)
    Q_PROPERTY(QString output READ output NOTIFY outputChanged)
    Q_PROPERTY(zorvik::OutputParagraphModel* outputParagraphs READ outputParagraphs CONSTANT)
    Q_PROPERTY(bool wide READ wide NOTIFY wideChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
    Q_PROPERTY(zorvik::ToneListModel* tones READ tones CONSTANT)
    Q_PROPERTY(zorvik::TranslateModeLook* look READ look CONSTANT)
    // The card's corner, which the host's backdrop follows.
    Q_PROPERTY(double cardCornerRadius READ cardCornerRadius CONSTANT)
public:
    enum class Status { Loading, Result, Error, Empty };
    Q_ENUM(Status)
    // The channel's modes and sources under the names the screens use.
    enum class Mode {
        Translate = int(TranslateMode::Translate),
        Spelling = int(TranslateMode::Spelling),
        Rewrite = int(TranslateMode::Improve),
    };
    Q_ENUM(Mode)
    enum class Source {
        Editor = int(TranslateSource::Editor),
        External = int(TranslateSource::External),
    };
    Q_ENUM(Source)

    // Runs the callback after the next frame of the panel has been drawn.
    using AfterNextFrame = std::function<void(std::function<void()>)>;

    static constexpr const char* kFailedMessage = TranslateErrorFrame::kFailedMessage;
    static constexpr const char* kNothingToRestore = "No previous result to restore.";
    static constexpr double kCornerRadius = CardFrames::kTranslateCornerRadius;
    // How far ↓ and ↑ move the body, in logical pixels.
    static constexpr qreal kScrollStep = 56;
    // Streamed pieces reach the screen at most once per frame.
    static constexpr std::chrono::milliseconds kOutputFrame{16};

    TranslateShortcutController(MenuChannelRouter& router, MethodChannel& channel,
                                Pasteboard* clipboard, AfterNextFrame afterNextFrame, Clock& clock);
    ~TranslateShortcutController() override;

    static TranslateShortcutController* create(QQmlEngine* qml, QJSEngine*) {
        return engineSingleton<TranslateShortcutController>(qml);
    }

    void onInit();
    void onClose();

    Status status() const { return status_; }
    Mode mode() const { return mode_; }
    double cardCornerRadius() const { return kCornerRadius; }
    Source source() const { return source_; }
    const ImprovementTone& tone() const { return tone_; }
    QString toneLabel() const { return tone_.label; }
    const std::optional<QString>& original() const { return original_; }
    QString originalText() const { return original_.value_or(QString()); }
    bool hasOriginal() const { return original_ && !original_->trimmed().isEmpty(); }
    std::optional<TranslationDirection> direction() const { return direction_; }
    QString directionWord() const;
    // The whole answer received so far; the screen may show it up to one frame later.
    const QString& output() const { return output_; }
    OutputParagraphModel* outputParagraphs() { return &paragraphs_; }
    bool wide() const { return wide_; }
    const QString& errorMessage() const { return errorMessage_; }
    qint64 generation() const { return gen_; }
    ToneListModel* tones() { return &tones_; }
    TranslateModeLook* look() { return &look_; }

    Q_INVOKABLE void copy();
    Q_INVOKABLE void paste();
    Q_INVOKABLE void dismiss();
    void selectTone(const ImprovementTone& tone);
    Q_INVOKABLE void selectOfferedTone(int index);
    // Trims the text; an empty one selects nothing and gives false.
    Q_INVOKABLE bool selectCustomTone(const QString& text);
    // The card's rectangle in the panel's root, sent to the host for the backdrop; a card not
    // laid out yet sends nothing.
    Q_INVOKABLE void reportCardFrame(qreal x, qreal y, qreal width, qreal height);
    // A key pressed on the panel; true when the panel took it.
    Q_INVOKABLE bool handleQtKey(int key, bool isAutoRepeat, bool toneFieldFocused);

    // Host calls.
    QFuture<void> onTranslateShow(const MethodCall& call);
    QFuture<void> onTranslateToken(const MethodCall& call);
    QFuture<void> onTranslateDone(const MethodCall& call);
    QFuture<void> onTranslateError(const MethodCall& call);
    QFuture<void> onPanelShown();
    QFuture<void> onRestoreLast(const MethodCall& call);

signals:
    // The screen focuses the panel and reports its card frame.
    void focusRequested();
    // The panel is about to show: the screen gets ready what its first frame draws.
    void panelWillShow();
    // The screen scrolls the body by delta, clamped to its content; nothing when it fits.
    void scrollBodyRequested(qreal delta);
    void statusChanged();
    void modeChanged();
    void sourceChanged();
    void toneChanged();
    void originalChanged();
    void directionChanged();
    void outputChanged();
    void wideChanged();
    void errorMessageChanged();

private:
    struct Snapshot {
        QString original;
        QString output;
        Mode mode = Mode::Translate;
        ImprovementTone tone;
    };

    void reset();
    void snapshotIfResult();
    bool hasLiveSession() const;
    bool isCurrent(std::optional<qint64> gen) const;
    void applyPendingWide();
    void requestWidePanel();
    void sendRequest();
    QString exportOutput() const;

    void setStatus(Status status);
    void setMode(Mode mode);
    void setSource(Source source);
    void setTone(const ImprovementTone& tone);
    void setOriginal(const std::optional<QString>& original);
    void setDirection(std::optional<TranslationDirection> direction);
    void setOutput(const QString& output);
    void appendOutput(const QString& piece);
    // Shows what has arrived since the last frame, then holds new pieces for one frame.
    void showPendingOutput();
    void setWide(bool wide);
    void setErrorMessage(const QString& message);

    MenuChannelRouter& router_;
    QPointer<MethodChannel> channel_;
    Pasteboard* clipboard_;
    AfterNextFrame afterNextFrame_;
    Clock& clock_;
    ToneListModel tones_;
    TranslateModeLook look_;
    OutputParagraphModel paragraphs_;
    qsizetype shownLength_ = 0;
    TimerHandle outputFrame_;

    Status status_ = Status::Loading;
    Mode mode_ = Mode::Translate;
    Source source_ = Source::External;
    ImprovementTone tone_ = ImprovementTone::improve();
    std::optional<QString> original_;
    std::optional<TranslationDirection> direction_;
    QString output_;
    bool wide_ = false;
    QString errorMessage_;
    bool pendingWide_ = false;
    qint64 gen_ = 0;
    std::optional<Snapshot> snapshot_;
};

} // namespace zorvik
