#pragma once

#include <QString>

namespace zorvik {

// Whether the status menu shows one AI coding agent.
struct AgentVisibility {
    QString id; // the host's agent id, such as "claude-code"
    QString name;
    bool visible = true;

    bool operator==(const AgentVisibility&) const = default;

    AgentVisibility copyWith(bool newVisible) const { return {id, name, newVisible}; }
};

} // namespace zorvik
