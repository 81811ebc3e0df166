#pragma once

#include <QString>
#include <QVariantMap>

namespace zorvik {

// One known agent as the host lists it in "agentsVisibilityGet" (keys in
// AgentVisibilityKeys.h).
struct AgentVisibilityRow {
    QString id; // the registry's id, such as "claude-code"
    QString name;
    bool visible = true;

    QVariantMap toMap() const;
    // Strict: a missing key or a value of another type throws PayloadFormatException naming
    // the key, the type and the value.
    static AgentVisibilityRow fromMap(const QVariantMap& map);
    // The strict "visible" of the answer to "agentVisibilitySet".
    static bool visibleOf(const QVariantMap& answer);

    bool operator==(const AgentVisibilityRow&) const = default;
};

} // namespace zorvik
