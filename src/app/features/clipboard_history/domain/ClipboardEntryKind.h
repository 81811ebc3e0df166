/*
 * Maps each ClipboardEntryKind to and from its name in ClipboardCaptureKeys. The reverse lookup
 * tries the four kinds in turn against the forward mapping, so the two agree as long as every key
 * is distinct.
 */
#pragma once

#include "channel/ClipboardCaptureKeys.h"

#include <QString>

#include <optional>

namespace zorvik {

// The kind of a clipboard entry; the names are the words of the channel and the "type" column.
enum class ClipboardEntryKind { text, url, image, file };

inline QString clipboardEntryKindName(ClipboardEntryKind kind) {
    namespace Key = ClipboardCaptureKeys;
    switch (kind) {
    case ClipboardEntryKind::text:
        return QString::fromLatin1(Key::kTypeText);
    case ClipboardEntryKind::url:
        return QString::fromLatin1(Key::kTypeUrl);
    case ClipboardEntryKind::image:
        return QString::fromLatin1(Key::kTypeImage);
    case ClipboardEntryKind::file:
        return QString::fromLatin1(Key::kTypeFile);
    }
    // Reached only for a value outside the four enumerators, such as a cast integer; the name is
    // then empty.
    return {};
}

inline std::optional<ClipboardEntryKind> clipboardEntryKindFromName(const QString& name) {
    for (ClipboardEntryKind kind : {ClipboardEntryKind::text, ClipboardEntryKind::url,
                                    ClipboardEntryKind::image, ClipboardEntryKind::file})
        if (clipboardEntryKindName(kind) == name)
            return kind;
    // An unknown name, the empty string included, yields no kind rather than a default.
    return std::nullopt;
}

} // namespace zorvik
