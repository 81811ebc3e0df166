#pragma once

#include "app/features/settings/domain/HotkeysRepository.h"

#include <memory>

namespace zorvik {

class CancelHotkeyRecording {
public:
    explicit CancelHotkeyRecording(std::shared_ptr<HotkeysRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<void> operator()() const { return repository_->cancelRecording(); }

private:
    std::shared_ptr<HotkeysRepository> repository_;
};

} // namespace zorvik
