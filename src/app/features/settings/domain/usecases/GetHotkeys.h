#pragma once

#include "app/features/settings/domain/HotkeysRepository.h"

#include <memory>

namespace zorvik {

class GetHotkeys {
public:
    explicit GetHotkeys(std::shared_ptr<HotkeysRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<QList<Hotkey>> operator()() const { return repository_->getAll(); }

private:
    std::shared_ptr<HotkeysRepository> repository_;
};

} // namespace zorvik
