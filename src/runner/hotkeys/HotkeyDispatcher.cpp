#include "runner/hotkeys/HotkeyDispatcher.h"

#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "channel/ShortcutUsed.h"
#include "channel/hotkeys/HotkeyTable.h"
#include "ground/logging/LogCategories.h"

#include <QPointer>

namespace zorvik {

HotkeyDispatcher::HotkeyDispatcher(NotesChannel notesChannel, Actions actions, QObject* parent)
    : QObject(parent), notesChannel_(std::move(notesChannel)), actions_(std::move(actions)) {}

void HotkeyDispatcher::dispatch(int id) {
    later([this, id] {
        if (MethodChannel* channel = notesChannel_ ? notesChannel_() : nullptr)
            channel->invokeMethod(MenuMethods::kShortcutUsed, ShortcutUsed{id}.toMap());
    });
    const HotkeyTable::Row* row = HotkeyTable::row(id);
    if (!row)
        return;
    if (row->logLine)
        qCInfo(lcHotkeys).noquote() << QString::fromUtf8(row->logLine);
    if (std::function<void()> action = actionFor(row->id))
        later(std::move(action));
}

std::function<void()> HotkeyDispatcher::actionFor(HotkeyId id) const {
    const auto captureIn = [this](TranslateMode mode) -> std::function<void()> {
        if (actions_.captureRunning && actions_.captureRunning())
            return {};
        return [capture = actions_.captureAndShow, mode] {
            if (capture)
                capture(mode);
        };
    };
    switch (id) {
    case HotkeyId::toggleApp:
        return actions_.toggleMainWindow;
    case HotkeyId::clipboard:
        return actions_.showClipboardPanel;
    case HotkeyId::translate:
        return captureIn(TranslateMode::Translate);
    case HotkeyId::spelling:
        return captureIn(TranslateMode::Spelling);
    case HotkeyId::improve:
        return captureIn(TranslateMode::Improve);
    case HotkeyId::restoreLast:
        return actions_.restoreLastResult;
    case HotkeyId::lockTrackpad:
        return [lock = actions_.toggleLock] {
            if (lock)
                lock(InputLockTarget::trackpad);
        };
    case HotkeyId::lockKeyboard:
        return [lock = actions_.toggleLock] {
            if (lock)
                lock(InputLockTarget::keyboard);
        };
    case HotkeyId::muteMic:
        return actions_.toggleMicMute;
    }
    return {};
}

void HotkeyDispatcher::later(std::function<void()> task) {
    QMetaObject::invokeMethod(this, std::move(task), Qt::QueuedConnection);
}

} // namespace zorvik
