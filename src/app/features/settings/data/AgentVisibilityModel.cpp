#include "app/features/settings/data/AgentVisibilityModel.h"

#include "app/core/channels/PayloadReader.h"
#include "channel/PayloadFormatException.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {
namespace {

const QString kPayload = QStringLiteral("AgentVisibilityModel");

} // namespace

AgentVisibility AgentVisibilityModel::fromMap(const QVariantMap& map) {
    const PayloadReader read(kPayload, map);
    AgentVisibility agent;
    agent.id = read.string(QStringLiteral("id"));
    agent.name = read.string(QStringLiteral("name"));
    agent.visible = read.boolean(QStringLiteral("visible"));
    return agent;
}

QList<AgentVisibility> AgentVisibilityModel::listFromChannel(const QVariantList& list) {
    QList<AgentVisibility> agents;
    for (const QVariant& element : list) {
        if (element.typeId() != QMetaType::QVariantMap)
            throw PayloadFormatException(
                QStringLiteral("%1: se esperaba Map en la lista, se recibió %2")
                    .arg(kPayload, StrictChannelArguments::typeName(element)));
        agents.append(fromMap(element.toMap()));
    }
    return agents;
}

bool AgentVisibilityModel::visibleOf(const QVariantMap& answer) {
    return PayloadReader(kPayload, answer).boolean(QStringLiteral("visible"));
}

} // namespace zorvik
