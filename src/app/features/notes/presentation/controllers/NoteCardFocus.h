#pragma once

#include "app/common/keyboard/KeyPress.h"
#include "app/core/markdown/MarkdownSelection.h"
#include "app/features/notes/domain/entities/Note.h"
#include "ground/async/Clock.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>

#include <memory>
#include <optional>

namespace zorvik {

class AppEngine;
class KeyboardEvent;
class KeyboardEventsController;
class MarkdownBlocksModel;
class NotesController;
class SearchResultsModel;
class ToastService;

// The focused card of the search page, the overview of its note and the actions on that note.
// A new list of results leaves no card focused.
class NoteCardFocus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zorvik::MarkdownBlocksModel* overviewBlocks READ overviewBlocks CONSTANT)
    Q_PROPERTY(zorvik::MarkdownSelection* overviewSelection READ overviewSelection CONSTANT)
    Q_PROPERTY(int focusedIndex READ focusedIndexForViews NOTIFY focusedIndexChanged)
    Q_PROPERTY(bool overviewVisible READ overviewVisible NOTIFY overviewVisibleChanged)
    Q_PROPERTY(
        bool deleteOverlayVisible READ deleteOverlayVisible NOTIFY deleteOverlayVisibleChanged)
    Q_PROPERTY(QString overviewTitle READ overviewTitle NOTIFY overviewNoteChanged)
    Q_PROPERTY(QString overviewFullDate READ overviewFullDate NOTIFY overviewNoteChanged)
    Q_PROPERTY(QStringList overviewTags READ overviewTags NOTIFY overviewNoteChanged)
public:
    NoteCardFocus(AppEngine& engine, KeyboardEventsController& events, NotesController& notes,
                  const SearchResultsModel& results, ToastService& toasts, Clock& clock);
    ~NoteCardFocus() override;

    static NoteCardFocus* create(QQmlEngine* qml, QJSEngine*);

    // Follows the results and the bus.
    void onInit();
    void onClose();

    MarkdownBlocksModel* overviewBlocks() { return overviewBlocks_.get(); }
    MarkdownSelection* overviewSelection() { return &overviewSelection_; }
    const std::optional<int>& focusedIndex() const { return focusedIndex_; }
    int focusedIndexForViews() const { return focusedIndex_.value_or(-1); }
    bool overviewVisible() const { return overviewVisible_; }
    bool deleteOverlayVisible() const { return deleteOverlayVisible_; }
    std::optional<Note> focusedNote() const;
    QString overviewTitle() const;
    QString overviewFullDate() const;
    QStringList overviewTags() const;

    Q_INVOKABLE void focusNoteByIndex(int index);
    void showFocusedNoteOverview();
    Q_INVOKABLE void closeOverview();
    // Loads the focused note's raw text into the editor once it has been read.
    void editFocusedNote();
    QFuture<void> deleteFocusedNote();
    Q_INVOKABLE void copyFocusedNoteContent();
    Q_INVOKABLE void exportFocusedNote();
    void showDeleteOverlay() { setDeleteOverlayVisible(true); }
    void hideDeleteOverlay() { setDeleteOverlayVisible(false); }
    void scrollOverview(bool down, bool fast);
    // ⌘C while the overview is open copies the selection, or the note when nothing is
    // selected; other keys pass.
    bool handleOverviewKey(const KeyPress& key);
    // The Copy entry of the overview's context menu.
    Q_INVOKABLE void copyOverviewSelection();
    // A click on a link of the overview: http, https and mailto only.
    Q_INVOKABLE void openLink(const QString& url);

signals:
    void focusedIndexChanged();
    void overviewVisibleChanged();
    void deleteOverlayVisibleChanged();
    void overviewNoteChanged();
    // The overview moves by this many pixels (negative: up), clamped to its extent.
    void scrollOverviewRequested(int delta);

private:
    void onBusEvent(const KeyboardEvent& event);
    void loadForEdit(qint64 id, const QString& raw, const QDateTime& createdAt);
    void setFocusedIndex(std::optional<int> index);
    void setOverviewVisible(bool visible);
    void setDeleteOverlayVisible(bool visible);
    void refreshOverview();

    AppEngine& engine_;
    KeyboardEventsController& events_;
    NotesController& notes_;
    const SearchResultsModel& results_;
    ToastService& toasts_;
    Clock& clock_;
    bool initialised_ = false;

    std::unique_ptr<MarkdownBlocksModel> overviewBlocks_;
    MarkdownSelection overviewSelection_{*overviewBlocks_};
    std::optional<int> focusedIndex_;
    bool overviewVisible_ = false;
    bool deleteOverlayVisible_ = false;
};

} // namespace zorvik
