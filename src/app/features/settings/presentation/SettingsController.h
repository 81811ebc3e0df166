#pragma once

#include "app/features/settings/domain/usecases/CancelHotkeyRecording.h"
#include "app/features/settings/domain/usecases/GetHotkeys.h"
#include "app/features/settings/domain/usecases/ResetAllHotkeys.h"
#include "app/features/settings/domain/usecases/ResetHotkey.h"
#include "app/features/settings/domain/usecases/SetHotkey.h"
#include "app/features/settings/domain/usecases/StartHotkeyRecording.h"
#include "app/features/settings/presentation/HotkeyRowsModel.h"

#include <QFuture>
#include <QObject>
#include <QQmlEngine>

#include <optional>

namespace zorvik {

// The global hot keys of the settings drawer: one row state per hot key, recording, setting and
// resetting them through the host.
class SettingsController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(zorvik::HotkeyRowsModel* rows READ rowsModel CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool hasRows READ hasRows NOTIFY hasRowsChanged)
    // The last failure that no row shows (a load, a reset of all, a set the host did not refuse).
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
public:
    struct UseCases {
        GetHotkeys getHotkeys;
        StartHotkeyRecording startRecording;
        CancelHotkeyRecording cancelRecording;
        SetHotkey setHotkey;
        ResetHotkey resetHotkey;
        ResetAllHotkeys resetAllHotkeys;
    };

    // Loads at once.
    explicit SettingsController(UseCases useCases);

    static SettingsController* create(QQmlEngine* qml, QJSEngine*);

    // These fail as their host call failed; a row the host refused shows the refusal instead.
    QFuture<void> load();
    QFuture<void> startRecording(int id);
    QFuture<void> cancelRecording();
    QFuture<void> resetRow(int id);
    QFuture<void> resetAll();

    // The drawer's entry points: a failure is logged and shown as errorMessage, never thrown.
    Q_INVOKABLE void reload();
    Q_INVOKABLE void record(int id);
    Q_INVOKABLE void cancel();
    Q_INVOKABLE void restoreRow(int id);
    Q_INVOKABLE void restoreAll();

    const QList<HotkeyRowState>& rows() const { return rows_.rows(); }
    HotkeyRowsModel* rowsModel() { return &rows_; }
    bool loading() const { return loading_; }
    bool hasRows() const { return !rows_.rows().isEmpty(); }
    const QString& errorMessage() const { return errorMessage_; }
    // The id of the first row that is recording.
    std::optional<int> activeRecordingId() const;
    Q_INVOKABLE bool anyRowRecording() const { return activeRecordingId().has_value(); }

signals:
    void loadingChanged();
    void hasRowsChanged();
    void errorMessageChanged();
    void recordingChanged();

private:
    QFuture<void> saveCaptured(int id, const HotkeyRecordingCaptured& captured);
    void setRows(const QList<Hotkey>& hotkeys);
    void changeRow(int id, HotkeyRecordingState state, std::optional<Hotkey> hotkey = std::nullopt,
                   std::optional<HotkeySetErrorCode> code = std::nullopt, bool clearError = false);
    void setLoading(bool loading);
    void setErrorMessage(const QString& message);
    void report(QFuture<void> operation, const char* what);

    UseCases useCases_;
    HotkeyRowsModel rows_;
    bool loading_ = false;
    QString errorMessage_;
};

} // namespace zorvik
