/*
 * Keeps the current combination of each hot-key id in configs_, mirrors it to the GlobalHotkeys
 * registrations and to the user defaults under kDefaultsKey, and records key presses for the
 * settings screen. A stored table is decoded over the defaults and dropped whole if any entry is
 * malformed or invalid. set, reset and replace validate against configs_, swap the registration,
 * and persist only on success. A recording pauses every registration, filters the application's
 * key events, and ends through resolveRecording, which registers everything again and answers the
 * handler; its token turns a late timeout or a second end into a no-op.
 */
#include "runner/hotkeys/HotkeyManager.h"

#include "channel/hotkeys/HotkeyTable.h"
#include "ground/keys/KeyCodeTable.h"
#include "ground/keys/ModifierBits.h"
#include "ground/logging/LogCategories.h"
#include "platform/KeyNames.h"
#include "platform/KeyValueStore.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QKeyEvent>

#include <algorithm>
#include <utility>

namespace zorvik {
namespace {

// Keys whose text is a control character or nothing, shown by name instead.
const char* namedKey(quint32 keyCode) {
    // Codes without a case return null, and displayString then falls back to the key's layout
    // text; e.g. 48 yields "Tab" and 49 yields null.
    switch (keyCode) {
    case 36:
        return "Return";
    case 48:
        return "Tab";
    case 51:
        return "Backspace";
    case 117:
        return "Delete";
    case 123:
        return "Left";
    case 124:
        return "Right";
    case 125:
        return "Down";
    case 126:
        return "Up";
    default:
        return nullptr;
    }
}

// Only all-digit names count: "12" gives 12, while "" or "1a" gives none, which makes decodeStored
// reject the whole stored table.
std::optional<int> decimalName(const QString& name) {
    if (name.isEmpty() || !std::all_of(name.begin(), name.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return std::nullopt;
    bool ok = false;
    const int number = name.toInt(&ok);
    // A name too long for an int is numeric all the same: an unknown id.
    return ok ? number : -1;
}

} // namespace

HotkeyManager::HotkeyManager(GlobalHotkeys& hotkeys, const KeyNames& keyNames,
                             KeyValueStore& userDefaults, Clock& clock, QObject* parent)
    : QObject(parent), hotkeys_(hotkeys), keyNames_(keyNames), userDefaults_(userDefaults),
      clock_(clock) {}

HotkeyManager::~HotkeyManager() = default;

// Built once, on the first call, from HotkeyTable's rows; a row repeating an id overwrites the
// earlier row's combination.
const HotkeyManager::Configs& HotkeyManager::defaults() {
    static const Configs table = [] {
        Configs configs;
        for (const HotkeyTable::Row& row : HotkeyTable::rows())
            configs.insert(row.id, row.defaultCombo);
        return configs;
    }();
    return table;
}

const HotkeyManager::Configs& HotkeyManager::loadConfigs() {
    // An absent, unreadable or invalid stored table falls back to the full defaults, never to a
    // partial mix; configs_ is replaced either way.
    configs_ = decodeStored(userDefaults_.value(kDefaultsKey)).value_or(defaults());
    return configs_;
}

std::optional<HotkeyManager::Configs> HotkeyManager::decodeStored(const QVariant& stored) {
    QByteArray bytes;
    // Only string or byte-array values are accepted; a missing key or any other type yields none.
    if (stored.typeId() == QMetaType::QString)
        bytes = stored.toString().toUtf8();
    else if (stored.typeId() == QMetaType::QByteArray)
        bytes = stored.toByteArray();
    else
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return std::nullopt;

    // Starting from the defaults means ids absent from the stored JSON keep their default, so an
    // entry for one id changes that id only.
    Configs configs = defaults();
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::optional<int> number = decimalName(it.key());
        const std::optional<HotkeyConfig> combo = HotkeyConfig::fromJson(it.value());
        // One bad name or combination rejects the whole table instead of being skipped.
        if (!number || !combo)
            return std::nullopt;
        // Numbers that are not known ids are ignored, so such an entry does not spoil the rest.
        if (const std::optional<HotkeyId> id = HotkeyTable::idFromInt(*number))
            configs.insert(*id, *combo);
    }
    // A stored combination that could never have been set (a bare key would be taken from
    // every application, a duplicate would fire two actions) spoils the whole table.
    for (auto it = configs.cbegin(); it != configs.cend(); ++it) {
        // Validation runs on the merged table, so a stored combination equal to another id's
        // default also counts as a duplicate.
        if (!it->hasOnlyKnownModifiers() || checkAgainst(configs, it.key(), *it))
            return std::nullopt;
    }
    return configs;
}

HotkeyManager::Statuses HotkeyManager::registerAll() {
    // An empty configs_ means nothing was loaded yet.
    if (configs_.isEmpty())
        loadConfigs();
    Statuses statuses;
    // Every id is tried even when an earlier one fails; callers read the failures from the
    // returned statuses.
    for (auto it = configs_.cbegin(); it != configs_.cend(); ++it)
        statuses.insert(it.key(), registerOne(it.key(), *it));
    return statuses;
}

GlobalHotkeys::Status HotkeyManager::registerOne(HotkeyId id, HotkeyConfig combo) {
    const GlobalHotkeys::Status status =
        hotkeys_.registerHotkey(int(id), combo.keyCode, combo.modifiers);
    // A refusal is only logged here; the caller decides what to do with the status.
    if (status != GlobalHotkeys::Status::Ok) {
        qCWarning(lcHotkeys).noquote()
            << "[HotkeyManager] registro fallido para id=" + QString::number(int(id)) +
                   " (OSStatus=" + QString::number(int(status)) + ")";
    }
    return status;
}

std::optional<HotkeyError> HotkeyManager::checkAgainst(const Configs& configs, HotkeyId id,
                                                       HotkeyConfig combo) {
    // A combination without the required modifier is refused before the duplicate check.
    if (!combo.hasRequiredModifier())
        return HotkeyError::invalid;
    for (auto it = configs.cbegin(); it != configs.cend(); ++it) {
        // The id's own entry is skipped, so validating the combination it already has passes.
        if (it.key() != id && *it == combo)
            return HotkeyError::duplicate;
    }
    return std::nullopt;
}

std::optional<HotkeyError> HotkeyManager::validate(HotkeyId id, HotkeyConfig combo) const {
    return checkAgainst(configs_, id, combo);
}

std::optional<HotkeyError> HotkeyManager::set(HotkeyId id, HotkeyConfig combo) {
    // Otherwise the recording's end would register every id again over this change.
    cancelRecording();
    if (const std::optional<HotkeyError> error = validate(id, combo))
        return error;
    return replace(id, combo);
}

std::optional<HotkeyError> HotkeyManager::reset(HotkeyId id) {
    cancelRecording();
    // An id with no default cannot be reset. The default is validated against the current
    // configs_, so if another id now holds it, the reset fails as duplicate and nothing changes.
    const auto fallback = defaults().constFind(id);
    if (fallback == defaults().cend())
        return HotkeyError::invalid;
    if (const std::optional<HotkeyError> error = validate(id, *fallback))
        return error;
    return replace(id, *fallback);
}

std::optional<HotkeyError> HotkeyManager::replace(HotkeyId id, HotkeyConfig combo) {
    const auto current = configs_.constFind(id);
    const auto fallback = defaults().constFind(id);
    // Checked before anything is unregistered, so an id known to neither table leaves the
    // registrations untouched.
    if (current == configs_.cend() && fallback == defaults().cend())
        return HotkeyError::invalid;
    // The default stands in for ids not yet in configs_, e.g. before loadConfigs.
    const HotkeyConfig previous = current != configs_.cend() ? *current : *fallback;
    hotkeys_.unregisterHotkey(int(id));
    // On refusal, configs_ and the stored table stay as they were.
    if (registerOne(id, combo) != GlobalHotkeys::Status::Ok) {
        registerOne(id, previous);
        return HotkeyError::registrationFailed;
    }
    // Memory and store change only after the new registration succeeded.
    configs_.insert(id, combo);
    persist();
    return std::nullopt;
}

void HotkeyManager::resetAll() {
    cancelRecording();
    // pauseAll goes by the table's ids, so every registration is dropped before the defaults are
    // registered anew.
    pauseAll();
    configs_ = defaults();
    registerAll();
    // With the key removed, the next loadConfigs falls back to the defaults; a failed removal is
    // only logged.
    if (!userDefaults_.remove(kDefaultsKey))
        qCWarning(lcHotkeys).noquote() << "[HotkeyManager] no se pudo borrar" << kDefaultsKey;
}

void HotkeyManager::pauseAll() {
    // Uses HotkeyTable's ids instead of configs_, so it works before anything is loaded.
    for (const HotkeyTable::Row& row : HotkeyTable::rows())
        hotkeys_.unregisterHotkey(int(row.id));
}

void HotkeyManager::persist() {
    QJsonObject table;
    // Keys are decimal ids, the form decimalName accepts on load; every id in configs_ is written,
    // defaults included.
    for (auto it = configs_.cbegin(); it != configs_.cend(); ++it)
        table.insert(QString::number(int(it.key())), it->toJson());
    const QByteArray json = QJsonDocument(table).toJson(QJsonDocument::Compact);
    // A failed write is only logged; configs_ and the registration keep the new combination.
    if (!userDefaults_.setValue(kDefaultsKey, QString::fromUtf8(json)))
        qCWarning(lcHotkeys).noquote() << "[HotkeyManager] no se pudo guardar" << kDefaultsKey;
}

void HotkeyManager::startRecording(std::chrono::milliseconds timeout, RecordingHandler handler) {
    cancelRecording();
    // Each recording gets a fresh token, and the timer captures it, so a timeout from an earlier
    // recording matches no token and does nothing.
    recordingToken_ = QUuid::createUuid();
    recordingHandler_ = std::move(handler);
    // A bound combination pressed now is captured instead of firing.
    pauseAll();
    // A filter on the application object sees key events for all of its windows; resolveRecording
    // removes it.
    QCoreApplication::instance()->installEventFilter(this);
    clock_.singleShot(timeout, this, [this, token = recordingToken_] {
        // Exceptions are caught inside the timer callback, because Qt does not let them propagate
        // through its event loop.
        try {
            resolveRecording(token, HotkeyRecording::cancellation());
        } catch (const std::exception& e) {
            qCWarning(lcHotkeys).noquote()
                << "[HotkeyManager] fin de grabación fallido:" << e.what();
        }
    });
}

void HotkeyManager::resolveRecording(const QUuid& token, const HotkeyRecording& result) {
    // A null or stale token returns early, so the handler is answered at most once.
    if (recordingToken_.isNull() || token != recordingToken_)
        return;
    // The token is cleared first, so cancelRecording or the timer reached from this path finds no
    // recording.
    recordingToken_ = QUuid();
    QCoreApplication::instance()->removeEventFilter(this);
    // The registrations paused by startRecording come back from configs_; the captured combination
    // is not applied here.
    registerAll();
    // std::exchange empties the member before the call, so a handler that starts a new recording
    // keeps that recording's handler in place.
    if (const RecordingHandler handler = std::exchange(recordingHandler_, {}))
        handler(result);
}

std::optional<QUuid> HotkeyManager::recordingToken() const {
    return recordingToken_.isNull() ? std::nullopt : std::optional<QUuid>(recordingToken_);
}

void HotkeyManager::cancelRecording() {
    if (!recordingToken_.isNull())
        resolveRecording(recordingToken_, HotkeyRecording::cancellation());
}

bool HotkeyManager::eventFilter(QObject* watched, QEvent* event) {
    const bool isKey =
        event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride;
    // Outside a recording, or for events that are not key events, the default filtering applies.
    if (recordingToken_.isNull() || !isKey)
        return QObject::eventFilter(watched, event);
    try {
        // Exceptions stop here because this runs inside Qt's event delivery; the event then goes
        // on unconsumed.
        return recordKey(static_cast<QKeyEvent*>(event));
    } catch (const std::exception& e) {
        qCWarning(lcHotkeys).noquote() << "[HotkeyManager] tecla no grabada:" << e.what();
        return false;
    }
}

bool HotkeyManager::recordKey(QKeyEvent* event) {
    // Modifier keys pressed on their own have no key code: the combination is still forming.
    const std::optional<quint32> keyCode = keyNames_.keyCodeFromNative(event->nativeScanCode());
    // Returning false lets the modifier press go on, and recording continues.
    if (!keyCode)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        // Taking the override keeps in-app shortcuts from firing; the key press follows.
        event->accept();
        return true;
    }
    const quint32 modifiers = carbonModifiers(event->modifiers());
    // Only a bare Escape cancels; Escape with modifiers is captured like any key and shown as
    // "Esc".
    if (*keyCode == KeyCodeTable::kEscape && modifiers == 0) {
        resolveRecording(recordingToken_, HotkeyRecording::cancellation());
        return true;
    }
    // Any other key ends the recording with its combination; registerAll in resolveRecording runs
    // before the handler sees the result.
    resolveRecording(recordingToken_, HotkeyRecording::capture(*keyCode, modifiers,
                                                               displayString(*keyCode, modifiers)));
    return true;
}

QString HotkeyManager::displayString(quint32 keyCode, quint32 modifiers) const {
    // Example: key 36 gives the modifier glyphs followed by "Return", and a key with no printable
    // text ends in "?".
    const QString text = HotkeyConfig::modifierGlyphs(modifiers);
    if (keyCode == KeyCodeTable::kEscape)
        return text + QStringLiteral("Esc");
    if (keyCode == KeyCodeTable::kSpace)
        return text + QStringLiteral("Space");
    if (const char* name = namedKey(keyCode))
        return text + QLatin1String(name);
    return text + character(keyCode).value_or(QStringLiteral("?"));
}

std::optional<QString> HotkeyManager::character(quint32 keyCode) const {
    const std::optional<QString> symbol = keyNames_.symbol(keyCode);
    // None when the layout has no text for the key or the text is empty.
    if (!symbol || symbol->isEmpty())
        return std::nullopt;
    const QList<uint> codePoints = symbol->toUcs4();
    // Every code point must be printable, which rejects control characters such as those namedKey
    // covers.
    if (!std::all_of(codePoints.begin(), codePoints.end(),
                     [](uint codePoint) { return QChar::isPrint(char32_t(codePoint)); }))
        return std::nullopt;
    // Upper case, so a lowercase letter shows as its capital.
    return symbol->toUpper();
}

quint32 HotkeyManager::carbonModifiers(Qt::KeyboardModifiers modifiers) {
    // Each Qt modifier sets one ModifierBits flag: Control maps to kCommand and Meta to kControl,
    // and any other modifier, such as the keypad flag, is dropped.
    quint32 bits = 0;
    if (modifiers & Qt::ControlModifier)
        bits |= ModifierBits::kCommand;
    if (modifiers & Qt::ShiftModifier)
        bits |= ModifierBits::kShift;
    if (modifiers & Qt::AltModifier)
        bits |= ModifierBits::kOption;
    if (modifiers & Qt::MetaModifier)
        bits |= ModifierBits::kControl;
    return bits;
}

} // namespace zorvik
