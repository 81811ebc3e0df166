#pragma once

// The keys of the agent-visibility methods: the rows of "agentsVisibilityGet"
// (AgentVisibilityRow), and the argument and answer {id, visible} of "agentVisibilitySet".
namespace zorvik::AgentVisibilityKeys {

inline constexpr const char* kId = "id";
inline constexpr const char* kName = "name";
inline constexpr const char* kVisible = "visible";

} // namespace zorvik::AgentVisibilityKeys
