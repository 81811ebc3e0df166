#pragma once

#include <QtGlobal>

namespace zorvik {

class AppEngine;

// Registers the clipboard history in the engine: the bridge, the store and its use cases, and
// the panel's controller. Needs the notes registration first, for the database.
class ClipboardHistoryBinding {
public:
    static constexpr int kMaxEntries = 200;
    static constexpr int kRetentionDays = 30;
    // Texts and images kept in all, oldest first beyond it.
    static constexpr qint64 kMaxTotalBytes = 1024LL * 1024 * 1024;

    static void dependencies(AppEngine& engine);
};

} // namespace zorvik
