/*
 * Drives the settings drawer's global hot key rows. It chains futures from the host use cases and
 * turns each result into a row state in the rows model. After a load or a reset of all, every row
 * is idle; startRecording moves a row to recording, saveCaptured to saving, and a host refusal to
 * error with its code, while any other failure returns the row to idle and propagates. The
 * Q_INVOKABLE entry points pass these futures to report, which logs a failure and stores it as
 * errorMessage. Each row change emits recordingChanged so QML can requery anyRowRecording.
 */
#include "app/features/settings/presentation/SettingsController.h"

#include "app/core/engine/EngineSingleton.h"
#include "app/features/settings/domain/HotkeySetException.h"
#include "ground/logging/LogCategories.h"

namespace zorvik {
namespace {

using State = HotkeyRecordingState;

// Every row gets the idle state and no error code, so a reload or a reset of all drops any
// recording, saving or error state a row had.
QList<HotkeyRowState> idleRows(const QList<Hotkey>& hotkeys) {
    QList<HotkeyRowState> rows;
    for (const Hotkey& hotkey : hotkeys)
        rows.append({hotkey, State::idle, std::nullopt});
    return rows;
}

} // namespace

// Calls reload rather than load, so a failure at construction is logged and shown as errorMessage
// instead of sitting in a future nobody observes.
SettingsController::SettingsController(UseCases useCases) : useCases_(std::move(useCases)) {
    reload();
}

SettingsController* SettingsController::create(QQmlEngine* qml, QJSEngine*) {
    return engineSingleton<SettingsController>(qml);
}

// Scans in row order and returns the first row whose state is recording.
std::optional<int> SettingsController::activeRecordingId() const {
    for (const HotkeyRowState& row : rows()) {
        if (row.state == State::recording)
            return row.hotkey.id;
    }
    return std::nullopt;
}

QFuture<void> SettingsController::load() {
    // Loading is cleared on both the success and the failure path, so the view never stays in a
    // loading state once the host has answered.
    setLoading(true);
    return useCases_.getHotkeys()
        .then(this,
              [this](const QList<Hotkey>& hotkeys) {
                  setRows(hotkeys);
                  setLoading(false);
              })
        .onFailed(this, [this] {
            setLoading(false);
            // Rethrows so the returned future still fails, which lets reload report the error.
            throw;
        });
}

QFuture<void> SettingsController::startRecording(int id) {
    // If another row is recording, its host recording is cancelled before this row starts; for the
    // same id, or when none is active, a ready future lets the chain go on at once.
    const std::optional<int> active = activeRecordingId();
    // The host answers the other row's pending start with a cancellation first.
    QFuture<void> before =
        active && *active != id ? cancelRecording() : QtFuture::makeReadyFuture();
    return before
        .then(this,
              [this, id] {
                  // The row shows recording, and loses any earlier error, before the host is
                  // asked, so the view reacts at once.
                  changeRow(id, State::recording, std::nullopt, std::nullopt, true);
                  return useCases_.startRecording(id);
              })
        .unwrap()
        .onFailed(this,
                  [this, id]() -> HotkeyRecordingOutcome {
                      // A start the host never took leaves nothing to wait for.
                      changeRow(id, State::idle);
                      // The rethrow keeps the failure for the caller; the lambda returns
                      // HotkeyRecordingOutcome because a failure handler must yield the future's
                      // value type.
                      throw;
                  })
        .then(this,
              [this, id](const HotkeyRecordingOutcome& outcome) {
                  // Only a captured outcome is saved; any other outcome returns the row to idle.
                  if (const auto* captured = std::get_if<HotkeyRecordingCaptured>(&outcome))
                      return saveCaptured(id, *captured);
                  changeRow(id, State::idle);
                  return QtFuture::makeReadyFuture();
              })
        .unwrap();
}

QFuture<void> SettingsController::saveCaptured(int id, const HotkeyRecordingCaptured& captured) {
    // The row enters saving before the host call; the handlers below make sure it leaves that
    // state on every outcome.
    changeRow(id, State::saving);
    return useCases_.setHotkey(id, captured.keyCode, captured.modifiers)
        .then(this,
              [this, id](const Hotkey& hotkey) {
                  changeRow(id, State::idle, hotkey, std::nullopt, true);
              })
        .onFailed(this,
                  [this, id](const HotkeySetException& refused) {
                      // A refusal is handled here: the row shows the code and the returned future
                      // succeeds, so report sets no errorMessage for it. This handler must come
                      // before the catch-all one below, which would otherwise take the exception
                      // first.
                      changeRow(id, State::error, std::nullopt, refused.code());
                  })
        .onFailed(this, [this, id] {
            // Not a refusal: the row must not stay disabled in "saving".
            changeRow(id, State::idle);
            throw;
        });
}

QFuture<void> SettingsController::cancelRecording() {
    // The pending row goes back to idle through its own startRecording chain when the host answers
    // the start.
    return useCases_.cancelRecording();
}

QFuture<void> SettingsController::resetRow(int id) {
    return useCases_.resetHotkey(id)
        .then(this,
              [this, id](const Hotkey& hotkey) {
                  // clearError is true, so a restored row no longer shows an earlier refusal.
                  changeRow(id, State::idle, hotkey, std::nullopt, true);
              })
        .onFailed(this, [this, id](const HotkeySetException& refused) {
            // Only HotkeySetException is handled; any other failure reaches the caller.
            changeRow(id, State::error, std::nullopt, refused.code());
        });
}

QFuture<void> SettingsController::resetAll() {
    // Rows are rebuilt idle only on success; on failure the rows stay as they were and the error
    // propagates.
    return useCases_.resetAllHotkeys().then(
        this, [this](const QList<Hotkey>& hotkeys) { setRows(hotkeys); });
}

void SettingsController::reload() {
    // errorMessage is cleared only after a successful load, so an earlier failure stays visible
    // while the retry runs.
    report(load().then(this, [this] { setErrorMessage({}); }), "load the shortcuts");
}

void SettingsController::record(int id) {
    report(startRecording(id), "record the shortcut");
}

void SettingsController::cancel() {
    report(cancelRecording(), "cancel the recording");
}

void SettingsController::restoreRow(int id) {
    report(resetRow(id), "restore the shortcut");
}

void SettingsController::restoreAll() {
    // As in reload, a success clears any earlier errorMessage.
    report(resetAll().then(this, [this] { setErrorMessage({}); }), "restore the shortcuts");
}

// The operation is not returned: the handlers attached here run when it fails, and a success
// reaches neither. For example, with the action "load the shortcuts" and the error "timeout",
// errorMessage becomes "Couldn't load the shortcuts: timeout".
void SettingsController::report(QFuture<void> operation, const char* what) {
    const QString action = QString::fromLatin1(what);
    operation
        .onFailed(
            this,
            [this, action](const std::exception& error) {
                qCWarning(lcSettings).noquote()
                    << "[Settings] could not" << action << "-" << error.what();
                setErrorMessage(
                    QStringLiteral("Couldn't %1: %2").arg(action, QString::fromUtf8(error.what())));
            })
        .onFailed(this, [this, action] {
            // The catch-all handler covers failures that are not std::exception, so only the
            // action can be shown.
            qCWarning(lcSettings).noquote() << "[Settings] could not" << action;
            setErrorMessage(QStringLiteral("Couldn't %1").arg(action));
        });
}

void SettingsController::setRows(const QList<Hotkey>& hotkeys) {
    // hasRowsChanged fires only when the list goes from empty to non-empty or back;
    // recordingChanged always fires, because recording rows may have been replaced.
    const bool hadRows = hasRows();
    rows_.setRows(idleRows(hotkeys));
    if (hadRows != hasRows())
        emit hasRowsChanged();
    emit recordingChanged();
}

void SettingsController::changeRow(int id, HotkeyRecordingState state, std::optional<Hotkey> hotkey,
                                   std::optional<HotkeySetErrorCode> code, bool clearError) {
    // Only the first row with the id is replaced, and an unknown id changes nothing and emits
    // nothing. The loop returns right after replace, so the reference held in current is not used
    // again.
    const QList<HotkeyRowState>& current = rows();
    for (qsizetype i = 0; i < current.size(); ++i) {
        if (current[i].hotkey.id == id) {
            rows_.replace(i, current[i].copyWith(state, hotkey, code, clearError));
            emit recordingChanged();
            return;
        }
    }
}

void SettingsController::setLoading(bool loading) {
    // Emits only on a real change.
    if (loading_ == loading)
        return;
    loading_ = loading;
    emit loadingChanged();
}

void SettingsController::setErrorMessage(const QString& message) {
    // Emits only when the message really differs.
    if (errorMessage_ == message)
        return;
    errorMessage_ = message;
    emit errorMessageChanged();
}

} // namespace zorvik
