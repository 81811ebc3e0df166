#pragma once

#include "app/common/presentation/TextFieldState.h"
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
class NotesController;
class ToastService;

// The search page's search: the debounced search over all notes in either mode and what the page
// says of it, the delete-all confirmation, and the export and import of all notes. The focused
// card and its overview are NoteCardFocus's.
class SearchNotesController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zorvik::TextFieldState* searchField READ searchField CONSTANT)
    Q_PROPERTY(zorvik::SearchResultsModel* results READ results CONSTANT)
    Q_PROPERTY(bool hasQuery READ hasQuery NOTIFY hasQueryChanged)
    Q_PROPERTY(bool advancedMode READ advancedMode NOTIFY advancedModeChanged)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY isSearchingChanged)
    Q_PROPERTY(int totalNotes READ totalNotes NOTIFY totalNotesChanged)
    Q_PROPERTY(bool isInitialState READ isInitialState NOTIFY isInitialStateChanged)
    Q_PROPERTY(QString foundText READ foundText NOTIFY foundTextChanged)
    Q_PROPERTY(QString hintText READ hintText NOTIFY advancedModeChanged)
    Q_PROPERTY(bool deleteAllConfirmationVisible READ deleteAllConfirmationVisible NOTIFY
                   deleteAllConfirmationChanged)
    Q_PROPERTY(QString deleteAllConfirmationText READ deleteAllConfirmationText NOTIFY
                   deleteAllConfirmationChanged)
public:
    static constexpr std::chrono::milliseconds kDebounce{500};
    static constexpr std::chrono::milliseconds kFocusDelay{100};

    SearchNotesController(AppEngine& engine, KeyboardEventsController& events,
                          NotesController& notes, ToastService& toasts, Clock& clock);
    ~SearchNotesController() override;

    static SearchNotesController* create(QQmlEngine* qml, QJSEngine*);

    // Follows the notes and the bus, registers "exportAll" and "import".
    void onInit();
    void onClose();

    TextFieldState* searchField() { return &field_; }
    SearchResultsModel* results() { return &results_; }
    bool hasQuery() const { return hasQuery_; }
    bool advancedMode() const { return advancedMode_; }
    bool isSearching() const { return isSearching_; }
    int totalNotes() const;
    bool isInitialState() const { return !hasQuery_ && results_.count() == 0; }
    QString foundText() const;
    QString hintText() const;
    bool deleteAllConfirmationVisible() const { return confirmation_ != nullptr; }
    // The export or import file dialog is open.
    bool fileDialogOpen() const;
    QString deleteAllConfirmationText() const;

    // Called on every edit of the search field.
    Q_INVOKABLE void searchNotes(const QString& text);
    void performSearch(const QString& text);
    Q_INVOKABLE void clearSearch();
    void toggleSearchMode();
    // Resolves once the user answered and the notes are gone, or at once without notes.
    QFuture<void> deleteAllNotes();
    // The dialog's answer.
    Q_INVOKABLE void answerDeleteAll(bool confirmed);
    void exportAllNotes();
    void importNotes();
    void requestTextFieldFocus();
    void scrollResults(bool down, bool fast);

signals:
    void hasQueryChanged();
    void advancedModeChanged();
    void isSearchingChanged();
    void totalNotesChanged();
    void isInitialStateChanged();
    void foundTextChanged();
    void deleteAllConfirmationChanged();
    // The results move by this many pixels (negative: up), clamped to their extent.
    void scrollResultsRequested(int delta);

private:
    void onBusEvent(const KeyboardEvent& event);
    void onNotesChanged();
    void onFieldTextChanged();
    void setResults(QList<Note> notes, SearchResultsModel::Highlighter highlighter = {});
    void setIsSearching(bool searching);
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
    bool hasQuery_ = false;
    bool advancedMode_ = false;
    bool isSearching_ = false;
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
