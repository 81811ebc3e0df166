#pragma once

#include "app/features/settings/domain/AgentsVisibilityRepository.h"

#include <memory>

namespace zorvik {

class SetAgentVisibility {
public:
    explicit SetAgentVisibility(std::shared_ptr<AgentsVisibilityRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<bool> operator()(const QString& id, bool visible) const {
        return repository_->setVisible(id, visible);
    }

private:
    std::shared_ptr<AgentsVisibilityRepository> repository_;
};

} // namespace zorvik
