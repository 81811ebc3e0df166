#pragma once

#include "app/features/settings/domain/HotkeysRepository.h"

#include <memory>

namespace zorvik {

class ResetAllHotkeys {
public:
    explicit ResetAllHotkeys(std::shared_ptr<HotkeysRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<QList<Hotkey>> operator()() const { return repository_->resetAll(); }

private:
    std::shared_ptr<HotkeysRepository> repository_;
};

} // namespace zorvik
