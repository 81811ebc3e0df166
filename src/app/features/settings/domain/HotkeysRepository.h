#pragma once

#include "app/features/settings/domain/Hotkey.h"
#include "app/features/settings/domain/HotkeyRecordingOutcome.h"

#include <QFuture>
#include <QList>

namespace zorvik {

// The host's global hot keys. set and reset fail with HotkeySetException when the host refuses.
class HotkeysRepository {
public:
    virtual ~HotkeysRepository() = default;

    virtual QFuture<QList<Hotkey>> getAll() = 0;
    // Pending until the host's recording ends.
    virtual QFuture<HotkeyRecordingOutcome> startRecording(int id) = 0;
    virtual QFuture<void> cancelRecording() = 0;
    virtual QFuture<Hotkey> set(int id, int keyCode, int modifiers) = 0;
    virtual QFuture<Hotkey> reset(int id) = 0;
    virtual QFuture<QList<Hotkey>> resetAll() = 0;
};

} // namespace zorvik
