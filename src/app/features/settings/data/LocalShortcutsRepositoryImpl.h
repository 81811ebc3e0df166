#pragma once

#include "app/features/settings/domain/LocalShortcutsRepository.h"

namespace zorvik {

class KeyValueStore;

// In the preferences store, as JSON text under "localShortcut.openSettings.v1"; the host reads
// the same entry for its menu.
class LocalShortcutsRepositoryImpl : public LocalShortcutsRepository {
public:
    static constexpr const char* kStorageKey = "localShortcut.openSettings.v1";

    explicit LocalShortcutsRepositoryImpl(KeyValueStore& preferences) : preferences_(preferences) {}

    LocalShortcut getOpenSettings() override;
    QFuture<void> save(const LocalShortcut& shortcut) override;
    QFuture<void> reset() override;

private:
    KeyValueStore& preferences_;
};

} // namespace zorvik
