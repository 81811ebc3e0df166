#pragma once

#include "app/db/ClipboardEntriesCompanion.h"
#include "channel/ClipboardEntry.h"

namespace zorvik {

// From the entry to the values of a row of "clipboard_entries"; ClipboardEntriesTable reads a
// row back into an entry.
class ClipboardEntryMapper {
public:
    // Every column but the id is set, nulls included.
    static db::ClipboardEntriesCompanion toCompanion(const ClipboardEntry& entry);
};

} // namespace zorvik
