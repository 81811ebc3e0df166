/*
 * Converts agent rows to and from channel maps. Every read goes through a strict reader labelled
 * "AgentVisibilityModel" that names the type and value when it refuses one.
 */
#include "channel/AgentVisibilityRow.h"

#include "channel/AgentVisibilityKeys.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {
namespace {

namespace Key = AgentVisibilityKeys;

StrictChannelArguments reader(const QVariantMap& map) {
    return StrictChannelArguments(QStringLiteral("AgentVisibilityModel"), map,
                                  StrictChannelArguments::Refusal::NamesTypeAndValue);
}

} // namespace

QVariantMap AgentVisibilityRow::toMap() const {
    return {{Key::kId, id}, {Key::kName, name}, {Key::kVisible, visible}};
}

AgentVisibilityRow AgentVisibilityRow::fromMap(const QVariantMap& map) {
    // The three keys are each read as required, so a row is built only when all three are present
    // with the right types.
    const StrictChannelArguments read = reader(map);
    return {read.requiredString(Key::kId), read.requiredString(Key::kName),
            read.requiredBoolean(Key::kVisible)};
}

bool AgentVisibilityRow::visibleOf(const QVariantMap& answer) {
    // Only the visible flag of the answer is read. Any other keys in the answer are not looked at.
    return reader(answer).requiredBoolean(Key::kVisible);
}

} // namespace zorvik
