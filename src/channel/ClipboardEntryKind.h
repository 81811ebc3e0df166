#pragma once

#include "channel/ClipboardEventFormatException.h"

#include <QString>

#include <optional>

namespace zorvik {

// The kind of a clipboard entry; the names are the words of the channel and the "type" column.
enum class ClipboardEntryKind { text, url, image, file };

inline QString clipboardEntryKindName(ClipboardEntryKind kind) {
    switch (kind) {
    case ClipboardEntryKind::text:
        return QStringLiteral("text");
    case ClipboardEntryKind::url:
        return QStringLiteral("url");
    case ClipboardEntryKind::image:
        return QStringLiteral("image");
    case ClipboardEntryKind::file:
        return QStringLiteral("file");
    }
    return {};
}

inline std::optional<ClipboardEntryKind> clipboardEntryKindFromName(const QString& name) {
    for (ClipboardEntryKind kind : {ClipboardEntryKind::text, ClipboardEntryKind::url,
                                    ClipboardEntryKind::image, ClipboardEntryKind::file})
        if (clipboardEntryKindName(kind) == name)
            return kind;
    return std::nullopt;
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
