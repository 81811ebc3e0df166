#pragma once

#include "app/common/keyboard/KeyPress.h"
#include "app/common/presentation/TextFieldState.h"
#include "app/core/markdown/MarkdownSelection.h"
#include "app/features/notes/domain/entities/Note.h"
#include "app/features/notes/presentation/search/SearchResultsModel.h"
#include "ground/async/Clock.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QPromise>
#include <QQmlEngine>

#include <memory>
#include <optional>

namespace zorvik {

class AppEngine;
class MenuChannelRouter;
class KeyboardEvent;
class KeyboardEventsController;
class MarkdownBlocksModel;
class NotesController;
class ToastService;

// The search page: the debounced search over all notes, the focused card, the overview of the
// focused note and the actions on it, and the delete-all confirmation.
class SearchNotesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zorvik::TextFieldState* searchField READ searchField CONSTANT)
    Q_PROPERTY(zorvik::SearchResultsModel* results READ results CONSTANT)
    Q_PROPERTY(zorvik::MarkdownBlocksModel* overviewBlocks READ overviewBlocks CONSTANT)
    Q_PROPERTY(zorvik::MarkdownSelection* overviewSelection READ overviewSelection CONSTANT)
    Q_PROPERTY(bool hasQuery READ hasQuery NOTIFY hasQueryChanged)
    Q_PROPERTY(int focusedIndex READ focusedIndexForViews NOTIFY focusedIndexChanged)
    Q_PROPERTY(bool overviewVisible READ overviewVisible NOTIFY overviewVisibleChanged)
    Q_PROPERTY(bool advancedMode READ advancedMode NOTIFY advancedModeChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(
        bool deleteOverlayVisible READ deleteOverlayVisible NOTIFY deleteOverlayVisibleChanged)
    Q_PROPERTY(int totalNotes READ totalNotes NOTIFY totalNotesChanged)
    Q_PROPERTY(bool isInitialState READ isInitialState NOTIFY isInitialStateChanged)
    Q_PROPERTY(QString foundText READ foundText NOTIFY foundTextChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY advancedModeChanged)
    Q_PROPERTY(QString overviewTitle READ overviewTitle NOTIFY overviewNoteChanged)
    Q_PROPERTY(QString overviewFullDate READ overviewFullDate NOTIFY overviewNoteChanged)
    Q_PROPERTY(QStringList overviewTags READ overviewTags NOTIFY overviewNoteChanged)
    Q_PROPERTY(bool deleteAllConfirmationVisible READ deleteAllConfirmationVisible NOTIFY
                   deleteAllConfirmationChanged)
    Q_PROPERTY(QString deleteAllConfirmationText READ deleteAllConfirmationText NOTIFY
                   deleteAllConfirmationChanged)
public:
    static constexpr std::chrono::milliseconds kDebounce{500};
    static constexpr std::chrono::milliseconds kFocusDelay{100};
    static constexpr int kScrollStep = 64;
    static constexpr int kFastScrollStep = 320;

    SearchNotesController(AppEngine& engine, KeyboardEventsController& events,
                          NotesController& notes, ToastService& toasts, Clock& clock);
    ~SearchNotesController() override;

    static SearchNotesController* create(QQmlEngine* qml, QJSEngine*);

    // Follows the notes and the bus, registers "exportAll" and "import".
    void onInit();
    void onClose();

    TextFieldState* searchField() { return &field_; }
    SearchResultsModel* results() { return &results_; }
    MarkdownBlocksModel* overviewBlocks() { return overviewBlocks_.get(); }
    MarkdownSelection* overviewSelection() { return &overviewSelection_; }
    bool hasQuery() const { return hasQuery_; }
    const std::optional<int>& focusedIndex() const { return focusedIndex_; }
    int focusedIndexForViews() const { return focusedIndex_.value_or(-1); }
    bool overviewVisible() const { return overviewVisible_; }
    bool advancedMode() const { return advancedMode_; }
    bool isSearching() const { return isSearching_; }
    bool deleteOverlayVisible() const { return deleteOverlayVisible_; }
    int totalNotes() const;
    bool isInitialState() const { return !hasQuery_ && results_.count() == 0; }
    QString foundText() const;
    QString hintText() const;
    std::optional<Note> focusedNote() const;
    QString overviewTitle() const;
    QString overviewFullDate() const;
    QStringList overviewTags() const;
    bool deleteAllConfirmationVisible() const { return confirmation_ != nullptr; }
    // The export or import file dialog is open.
    bool fileDialogOpen() const;
    QString deleteAllConfirmationText() const;

    // Called on every edit of the search field.
    Q_INVOKABLE void searchNotes(const QString& text);
    void performSearch(const QString& text);
    Q_INVOKABLE void clearSearch();
    void toggleSearchMode();
    Q_INVOKABLE void focusNoteByIndex(int index);
    void showFocusedNoteOverview();
    Q_INVOKABLE void closeOverview();
    // Loads the focused note's raw text into the editor once it has been read.
    void editFocusedNote();
    QFuture<void> deleteFocusedNote();
    // Resolves once the user answered and the notes are gone, or at once without notes.
    QFuture<void> deleteAllNotes();
    // The dialog's answer.
    Q_INVOKABLE void answerDeleteAll(bool confirmed);
    Q_INVOKABLE void copyFocusedNoteContent();
    Q_INVOKABLE void exportFocusedNote();
    void exportAllNotes();
    void importNotes();
    void requestTextFieldFocus();
    void showDeleteOverlay() { setDeleteOverlayVisible(true); }
    void hideDeleteOverlay() { setDeleteOverlayVisible(false); }
    void scrollResults(bool down, bool fast);
    void scrollOverview(bool down, bool fast);
    // ⌘C while the overview is open copies the selection, or the note when nothing is
    // selected; other keys pass.
    bool handleOverviewKey(const KeyPress& key);
    // The Copy entry of the overview's context menu.
    Q_INVOKABLE void copyOverviewSelection();
    // A click on a link of the overview: http, https and mailto only.
    Q_INVOKABLE void openLink(const QString& url);

signals:
    void hasQueryChanged();
    void focusedIndexChanged();
    void overviewVisibleChanged();
    void advancedModeChanged();
    void isSearchingChanged();
    void deleteOverlayVisibleChanged();
    void totalNotesChanged();
    void isInitialStateChanged();
    void foundTextChanged();
    void overviewNoteChanged();
    void deleteAllConfirmationChanged();
    // The views move by this many pixels (negative: up), clamped to their extent.
    void scrollResultsRequested(int delta);
    void scrollOverviewRequested(int delta);

private:
    void onBusEvent(const KeyboardEvent& event);
    void loadForEdit(qint64 id, const QString& raw, const QDateTime& createdAt);
    void onNotesChanged();
    void onFieldTextChanged();
    void setResults(QList<Note> notes, SearchResultsModel::Highlighter highlighter = {});
    void setFocusedIndex(std::optional<int> index);
    void setOverviewVisible(bool visible);
    void setIsSearching(bool searching);
    void setDeleteOverlayVisible(bool visible);
    void refreshOverview();
    // Emits the change signals of the values derived from several fields.
    void derivedMayHaveChanged();

    AppEngine& engine_;
    KeyboardEventsController& events_;
    NotesController& notes_;
    ToastService& toasts_;
    Clock& clock_;
    bool initialised_ = false;
    // Kept from onInit: the engine's container is gone by the time the controller closes.
    QPointer<MenuChannelRouter> router_;

    TextFieldState field_;
    SearchResultsModel results_;
    std::unique_ptr<MarkdownBlocksModel> overviewBlocks_;
    MarkdownSelection overviewSelection_{*overviewBlocks_};
    bool hasQuery_ = false;
    std::optional<int> focusedIndex_;
    bool overviewVisible_ = false;
    bool advancedMode_ = false;
    bool isSearching_ = false;
    bool deleteOverlayVisible_ = false;
    TimerHandle searchTimer_;
    TimerHandle focusTimer_;

    struct Confirmation {
        int count = 0;
        QPromise<bool> answer;
    };
    std::unique_ptr<Confirmation> confirmation_;

    // Last values of the derived properties, to signal only real changes.
    bool lastInitialState_ = true;
    QString lastFoundText_;
    int lastTotal_ = 0;
};

} // namespace zorvik
