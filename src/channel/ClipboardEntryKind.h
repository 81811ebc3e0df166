#pragma once

#include "channel/ClipboardEventFormatException.h"
#include "channel/WireWords.h"

#include <QString>

#include <array>
#include <optional>

namespace zorvik {

// The kind of a clipboard entry; the names are the words of the channel and the "type" column.
enum class ClipboardEntryKind { text, url, image, file };

inline constexpr std::array<WireWord<ClipboardEntryKind>, 4> kClipboardEntryKindWords{{
    {ClipboardEntryKind::text, "text"},
    {ClipboardEntryKind::url, "url"},
    {ClipboardEntryKind::image, "image"},
    {ClipboardEntryKind::file, "file"},
}};

inline QString clipboardEntryKindName(ClipboardEntryKind kind) {
    return wireWordOf<ClipboardEntryKind>(kClipboardEntryKindWords, kind);
}

inline std::optional<ClipboardEntryKind> clipboardEntryKindFromName(const QString& name) {
    return wireValueOf<ClipboardEntryKind>(kClipboardEntryKindWords, name);
}

// Throws ClipboardEventFormatException for a name that is none of the four.
inline ClipboardEntryKind clipboardEntryKindNamed(const QString& name) {
    const std::optional<ClipboardEntryKind> kind = clipboardEntryKindFromName(name);
    if (!kind)
        throw ClipboardEventFormatException(
            QStringLiteral("Tipo de entrada desconocido: \"%1\"").arg(name));
    return *kind;
}

} // namespace zorvik
