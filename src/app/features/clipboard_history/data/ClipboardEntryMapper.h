#pragma once

#include "app/db/ClipboardEntriesCompanion.h"
#include "app/db/ClipboardEntry.h"
#include "app/features/clipboard_history/domain/ClipboardEntry.h"

namespace zorvik {

// Between the entity and a row of "clipboard_entries".
class ClipboardEntryMapper {
public:
    // Throws ClipboardEventFormatException for a "type" that names no kind.
    static ClipboardEntry fromRow(const db::ClipboardEntry& row);
    // Every column but the id is set, nulls included.
    static db::ClipboardEntriesCompanion toCompanion(const ClipboardEntry& entry);
};

} // namespace zorvik
