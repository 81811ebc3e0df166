#pragma once

#include "channel/ClipboardEntryKind.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace zorvik {

// A stored clipboard entry the App puts back on the pasteboard: "clipboardSetPasteboard" (keys
// in ClipboardCaptureKeys.h).
struct PasteboardWrite {
    QString type = clipboardEntryKindName(ClipboardEntryKind::text); // a kind name
    std::optional<QString> text;
    std::optional<QString> filePath;
    std::optional<QString> imageBlobPath;
    bool plainText = false;

    // All five keys, always; an absent value is sent as null.
    QVariantMap toMap() const;
    // Lenient: a value of another type counts as missing, a missing type as text.
    static PasteboardWrite fromMap(const QVariant& arguments);

    bool operator==(const PasteboardWrite&) const = default;
};

} // namespace zorvik
