#include "runner/agents/AgentRegistry.h"

#include "platform/KeyValueStore.h"

#include <algorithm>

namespace zorvik::AgentRegistry {

const QList<Agent>& all() {
    static const QList<Agent> agents{
        {QStringLiteral("claude-code"), QStringLiteral("Claude Code")},
        {QStringLiteral("gemini"), QStringLiteral("Gemini CLI")},
        {QStringLiteral("openai"), QStringLiteral("OpenAI Codex")},
    };
    return agents;
}

bool contains(const QString& id) {
    const QList<Agent>& agents = all();
    return std::any_of(agents.cbegin(), agents.cend(),
                       [&id](const Agent& agent) { return agent.id == id; });
}

QString visibilityKey(const QString& id) {
    return QStringLiteral("agentUsage.visible.") + id;
}

bool isVisible(const KeyValueStore& userDefaults, const QString& id) {
    const QVariant stored = userDefaults.value(visibilityKey(id));
    return stored.typeId() != QMetaType::Bool || stored.toBool();
}

} // namespace zorvik::AgentRegistry
