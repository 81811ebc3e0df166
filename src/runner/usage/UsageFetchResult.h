#pragma once

#include "runner/usage/AgentUsage.h"

namespace zorvik {

// The outcome of one usage fetch.
struct UsageFetchResult {
    enum class Kind {
        success,                 // the endpoint answered with a readable body
        credentialsUnavailable,  // an interactive fetch found no usable token
        reauthorizationRequired, // a routine fetch has no token, or the token was refused
        transientFailure,        // no answer, or an answer that is not a usage body
    };

    Kind kind = Kind::transientFailure;
    AgentUsage usage; // meaningful for success only

    static UsageFetchResult success(AgentUsage usage) { return {Kind::success, std::move(usage)}; }
    static UsageFetchResult of(Kind kind) { return {kind, {}}; }
};

} // namespace zorvik
