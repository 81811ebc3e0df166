#pragma once

#include "app/features/settings/domain/HotkeysRepository.h"

#include <memory>

namespace zorvik {

class SetHotkey {
public:
    explicit SetHotkey(std::shared_ptr<HotkeysRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<Hotkey> operator()(int id, int keyCode, int modifiers) const {
        return repository_->set(id, keyCode, modifiers);
    }

private:
    std::shared_ptr<HotkeysRepository> repository_;
};

} // namespace zorvik
