#pragma once

#include "app/features/settings/domain/AgentsVisibilityRepository.h"

#include <memory>

namespace zorvik {

class GetAgentsVisibility {
public:
    explicit GetAgentsVisibility(std::shared_ptr<AgentsVisibilityRepository> repository)
        : repository_(std::move(repository)) {}

    QFuture<QList<AgentVisibility>> operator()() const { return repository_->getAll(); }

private:
    std::shared_ptr<AgentsVisibilityRepository> repository_;
};

} // namespace zorvik
