/*
 * Packs the message under one key; fromMap reads it through ChannelArguments::string, which does
 * not throw.
 */
#include "channel/DatabaseProblem.h"

#include "channel/ChannelArguments.h"

namespace zorvik {

QVariantMap DatabaseProblem::toMap() const {
    return {{kMessageKey, message}};
}

DatabaseProblem DatabaseProblem::fromMap(const QVariant& arguments) {
    return {ChannelArguments(arguments).string(kMessageKey)};
}

} // namespace zorvik
