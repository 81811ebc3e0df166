/*
 * Declares the agent-visibility repository, which forwards each call to a native data source it
 * co-owns, keeping that source alive as long as the repository lives.
 */
#pragma once

#include "app/features/settings/domain/AgentsVisibilityRepository.h"

#include <memory>

namespace zorvik {

class AgentsVisibilityNativeDataSource;

class AgentsVisibilityRepositoryImpl : public AgentsVisibilityRepository {
public:
    explicit AgentsVisibilityRepositoryImpl(
        std::shared_ptr<AgentsVisibilityNativeDataSource> source)
        : source_(std::move(source)) {}

    QFuture<QList<AgentVisibility>> getAll() override;
    QFuture<bool> setVisible(const QString& id, bool visible) override;

private:
    // Both methods dereference this without a check, so it must not be null.
    std::shared_ptr<AgentsVisibilityNativeDataSource> source_;
};

} // namespace zorvik
