#pragma once

#include "channel/HotkeyRecording.h"
#include "channel/hotkeys/HotkeyConfig.h"
#include "channel/hotkeys/HotkeyId.h"
#include "ground/async/Clock.h"
#include "platform/GlobalHotkeys.h"
#include "runner/hotkeys/HotkeyError.h"

#include <QMap>
#include <QObject>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

class QKeyEvent;

namespace zorvik {

class KeyNames;
class KeyValueStore;

// The host's global hot keys: the user's current combinations, their registration with the
// display server, their persistence in the user defaults, validation, resets, and recording of
// the next key press for the settings screen. GUI thread only.
class HotkeyManager : public QObject {
    Q_OBJECT
public:
    using Configs = QMap<HotkeyId, HotkeyConfig>;
    using Statuses = QMap<HotkeyId, GlobalHotkeys::Status>;
    using RecordingHandler = std::function<void(const HotkeyRecording&)>;

    static constexpr const char* kDefaultsKey = "hotkeys.v1";

    HotkeyManager(GlobalHotkeys& hotkeys, const KeyNames& keyNames, KeyValueStore& userDefaults,
                  Clock& clock = Clock::system(), QObject* parent = nullptr);
    ~HotkeyManager() override;

    static const Configs& defaults();
    // Empty until loaded.
    const Configs& configs() const { return configs_; }

    const Configs& loadConfigs();
    // Registers every id that has a combination, loading first when nothing is loaded.
    Statuses registerAll();
    std::optional<HotkeyError> validate(HotkeyId id, HotkeyConfig combo) const;
    // On a refused registration the previous combination is registered again and nothing else
    // changes.
    std::optional<HotkeyError> set(HotkeyId id, HotkeyConfig combo);
    std::optional<HotkeyError> reset(HotkeyId id);
    // Every default, registered anew; the stored table is forgotten.
    void resetAll();
    void pauseAll();

    // Captures the next key press delivered to this application; the handler is answered
    // exactly once, later. A running recording is answered as cancelled first.
    void startRecording(std::chrono::milliseconds timeout, RecordingHandler handler);
    // Ends the recording holding the token; any other token is ignored.
    void resolveRecording(const QUuid& token, const HotkeyRecording& result);
    std::optional<QUuid> recordingToken() const;

    QString displayString(quint32 keyCode, quint32 modifiers) const;
    // The key's text in the current layout, in upper case; none when it has no printable text.
    std::optional<QString> character(quint32 keyCode) const;
    static quint32 carbonModifiers(Qt::KeyboardModifiers modifiers);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static std::optional<Configs> decodeStored(const QVariant& stored);
    static std::optional<HotkeyError> checkAgainst(const Configs& configs, HotkeyId id,
                                                   HotkeyConfig combo);
    GlobalHotkeys::Status registerOne(HotkeyId id, HotkeyConfig combo);
    std::optional<HotkeyError> replace(HotkeyId id, HotkeyConfig combo);
    void persist();
    void cancelRecording();
    bool recordKey(QKeyEvent* event);

    GlobalHotkeys& hotkeys_;
    const KeyNames& keyNames_;
    KeyValueStore& userDefaults_;
    Clock& clock_;
    Configs configs_;
    QUuid recordingToken_;
    RecordingHandler recordingHandler_;
};

} // namespace zorvik
