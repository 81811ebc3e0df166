#pragma once

#include "runner/usage/UsageFetchResult.h"

#include <QString>

#include <functional>

namespace zorvik {

// A source of an agent's usage limits for the status menu. Called on the GUI thread.
class UsageProvider {
public:
    using Completion = std::function<void(const UsageFetchResult&)>;

    virtual ~UsageProvider() = default;

    virtual QString providerID() const = 0;
    virtual QString displayName() const = 0;
    // Returns at once; the completion runs later on the GUI thread. Only an interactive fetch,
    // one the user just asked for, may read the agent's own login.
    virtual void fetchUsage(bool interactive, Completion completion) = 0;
    // Forgets the token in use and the system's own copy of it.
    virtual void invalidateCredentials() = 0;
};

} // namespace zorvik
