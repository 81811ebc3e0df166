#pragma once

#include "app/features/settings/domain/HotkeysRepository.h"

#include <memory>

namespace zorvik {

class StartHotkeyRecording {
public:
    explicit StartHotkeyRecording(std::shared_ptr<HotkeysRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<HotkeyRecordingOutcome> operator()(int id) const {
        return repository_->startRecording(id);
    }

private:
    std::shared_ptr<HotkeysRepository> repository_;
};

} // namespace zorvik
