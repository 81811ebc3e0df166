#pragma once

#include "channel/ClipboardEntry.h"

#include <QVariantMap>

namespace zorvik {

// One pasteboard capture, as the host reports it to the clipboard engine in
// "clipboardEntryCaptured" (keys in ClipboardCaptureKeys.h). The host builds it and sends
// toMap(); the App reads it back with fromMap(). The entry has no id and no content hash: the
// history gives it both.
struct ClipboardCaptureEvent {
    ClipboardEntry entry;

    // Absent values are left out, never sent as null; the time goes as "copiedAtEpochMs".
    QVariantMap toMap() const;
    // Strict: a missing "type" or "copiedAtEpochMs", or a value of the wrong type under any key,
    // throws PayloadFormatException. A "type" that names no kind reads as text, which the history
    // still tells from a link. An absent or null source name or id becomes "".
    static ClipboardCaptureEvent fromMap(const QVariantMap& map);

    bool operator==(const ClipboardCaptureEvent&) const = default;
};

} // namespace zorvik
