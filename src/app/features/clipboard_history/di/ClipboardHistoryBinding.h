#pragma once

namespace zorvik {

class AppEngine;

// Registers the clipboard history in the engine: the bridge, the store and its use cases, and
// the panel's controller. Needs the notes registration first, for the database.
class ClipboardHistoryBinding {
public:
    static constexpr int kMaxEntries = 200;
    static constexpr int kRetentionDays = 30;

    static void dependencies(AppEngine& engine);
};

} // namespace zorvik
