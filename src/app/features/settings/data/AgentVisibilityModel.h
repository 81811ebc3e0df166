#pragma once

#include "app/features/settings/domain/AgentVisibility.h"

#include <QList>
#include <QVariant>

namespace zorvik {

// An AgentVisibility read strictly from the host's payload.
class AgentVisibilityModel {
public:
    // Throws PayloadFormatException for a missing key or a value of another type.
    static AgentVisibility fromMap(const QVariantMap& map);
    static QList<AgentVisibility> listFromChannel(const QVariantList& list);
    // The visibility of the host's answer to a change, read as fromMap reads it.
    static bool visibleOf(const QVariantMap& answer);
};

} // namespace zorvik
