#include "runner/status/StatusMenuModel.h"

#include "ground/keys/ModifierBits.h"
#include "runner/hotkeys/HotkeyManager.h"
#include "runner/status/SettingsShortcutHint.h"

#include <algorithm>

namespace zorvik {
namespace {

constexpr quint32 kShiftCommand = ModifierBits::kShift | ModifierBits::kCommand;

// Every command has exactly one line.
template <typename Entries> auto& lineOf(Entries& entries, StatusCommand command) {
    return *std::find_if(entries.begin(), entries.end(),
                         [command](const auto& line) { return line.command == command; });
}

} // namespace

StatusMenuModel::StatusMenuModel(Sources sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)),
      entries_{
          {StatusCommand::trackpadLock, QString::fromLatin1(kTrackpadTitle), {}},
          {StatusCommand::muteMicrophone, QStringLiteral("Mute Microphone"), {}},
          {StatusCommand::toggleMainWindow, QStringLiteral("Open"), {}},
          {StatusCommand::exportAllNotes,
           QStringLiteral("Export All Notes"),
           {QStringLiteral("e"), kShiftCommand}},
          {StatusCommand::importNotes,
           QStringLiteral("Import Notes"),
           {QStringLiteral("i"), kShiftCommand}},
          {StatusCommand::openSettings,
           QStringLiteral("Settings…"),
           {QStringLiteral(","), ModifierBits::kCommand}},
          {StatusCommand::checkForUpdates, QStringLiteral("Check for Updates…"), {}},
          {StatusCommand::quit, QStringLiteral("Quit"), {}},
      } {
    refreshInputLockItems();
    refreshMicMuteItem();
    refreshToggleKey();
    refreshSettingsShortcutHint();
}

const StatusMenuModel::Entry& StatusMenuModel::entry(StatusCommand command) const {
    return lineOf(entries_, command);
}

StatusMenuModel::Entry& StatusMenuModel::mutableEntry(StatusCommand command) {
    return lineOf(entries_, command);
}

void StatusMenuModel::menuNeedsUpdate(bool mainWindowVisible) {
    mutableEntry(StatusCommand::toggleMainWindow).title =
        mainWindowVisible ? QStringLiteral("Hide") : QStringLiteral("Show");
    refreshToggleKey();
    refreshSettingsShortcutHint();
    refreshInputLockItems();
    refreshMicMuteItem();
}

void StatusMenuModel::refreshSettingsShortcutHint() {
    if (!sources_.preferences)
        return;
    mutableEntry(StatusCommand::openSettings).key =
        SettingsShortcutHint::read(*sources_.preferences);
    emit changed();
}

void StatusMenuModel::refreshInputLockItems() {
    Entry& line = mutableEntry(StatusCommand::trackpadLock);
    const bool locked = sources_.trackpadLocked && sources_.trackpadLocked();
    const auto combos = sources_.hotkeys ? sources_.hotkeys->configs() : HotkeyManager::Configs();
    const auto combo = combos.constFind(HotkeyId::lockTrackpad);
    if (combo == combos.cend()) {
        // Without the current combos the line keeps the key it shows.
        line.title =
            locked ? QStringLiteral("Trackpad locked") : QString::fromLatin1(kTrackpadTitle);
    } else {
        line.title = locked
                         ? QStringLiteral("Trackpad locked — press ") +
                               sources_.hotkeys->displayString(combo->keyCode, combo->modifiers) +
                               QStringLiteral(" to unlock")
                         : QString::fromLatin1(kTrackpadTitle);
        line.key = KeyEquivalent::forHotkey(*combo, *sources_.hotkeys);
    }
    emit changed();
}

void StatusMenuModel::refreshMicMuteItem() {
    Entry& line = mutableEntry(StatusCommand::muteMicrophone);
    line.checked = sources_.microphoneMuted && sources_.microphoneMuted();
    if (sources_.hotkeys) {
        const HotkeyManager::Configs& combos = sources_.hotkeys->configs();
        if (const auto combo = combos.constFind(HotkeyId::muteMic); combo != combos.cend())
            line.key = KeyEquivalent::forHotkey(*combo, *sources_.hotkeys);
    }
    emit changed();
}

void StatusMenuModel::refreshToggleKey() {
    if (!sources_.hotkeys)
        return;
    const HotkeyConfig combo = sources_.hotkeys->configs().value(
        HotkeyId::toggleApp, HotkeyManager::defaults().value(HotkeyId::toggleApp));
    mutableEntry(StatusCommand::toggleMainWindow).key =
        KeyEquivalent::forHotkey(combo, *sources_.hotkeys);
    emit changed();
}

} // namespace zorvik
