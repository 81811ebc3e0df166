#include "runner/hotkeys/HotkeyDispatcher.h"

#include "channel/MenuMethods.h"
#include "channel/MethodChannel.h"
#include "channel/hotkeys/HotkeyTable.h"

#include <QLoggingCategory>
#include <QPointer>

namespace zorvik {
namespace {

Q_LOGGING_CATEGORY(lcHotkeys, "zorvik.hotkeys")

} // namespace

HotkeyDispatcher::HotkeyDispatcher(NotesChannel notesChannel, Actions actions, QObject* parent)
    : QObject(parent), notesChannel_(std::move(notesChannel)), actions_(std::move(actions)) {}

void HotkeyDispatcher::dispatch(int id) {
    later([this, id] {
        if (MethodChannel* channel = notesChannel_ ? notesChannel_() : nullptr)
            channel->invokeMethod(MenuMethods::kShortcutUsed, QVariantMap{{"id", qint64(id)}});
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
    const auto captureIn = [this](const char* mode) -> std::function<void()> {
        if (actions_.captureRunning && actions_.captureRunning())
            return {};
        return [capture = actions_.captureAndShow, mode] {
            if (capture)
                capture(QString::fromLatin1(mode));
        };
    };
    switch (id) {
    case HotkeyId::toggleApp:
        return actions_.toggleMainWindow;
    case HotkeyId::clipboard:
        return actions_.showClipboardPanel;
    case HotkeyId::translate:
        return captureIn("translate");
    case HotkeyId::spelling:
        return captureIn("spelling");
    case HotkeyId::improve:
        return captureIn("improve");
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
