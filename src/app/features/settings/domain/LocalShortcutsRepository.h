#pragma once

#include "app/features/settings/domain/LocalShortcut.h"

#include <QFuture>

namespace zorvik {

// Where the in-app settings shortcut is kept.
class LocalShortcutsRepository {
public:
    virtual ~LocalShortcutsRepository() = default;

    // The default when nothing readable is stored.
    virtual LocalShortcut getOpenSettings() = 0;
    virtual QFuture<void> save(const LocalShortcut& shortcut) = 0;
    virtual QFuture<void> reset() = 0;
};

} // namespace zorvik
