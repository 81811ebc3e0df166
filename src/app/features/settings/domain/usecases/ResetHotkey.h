#pragma once

#include "app/features/settings/domain/HotkeysRepository.h"

#include <memory>

namespace zorvik {

class ResetHotkey {
public:
    explicit ResetHotkey(std::shared_ptr<HotkeysRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<Hotkey> operator()(int id) const { return repository_->reset(id); }

private:
    std::shared_ptr<HotkeysRepository> repository_;
};

} // namespace zorvik
