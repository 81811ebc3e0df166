#pragma once

#include <QString>

#include <optional>

namespace zorvik {

// The codes of the host's error replies: "BAD_ARGS", "invalid", "duplicate",
// "registrationFailed", and "NOTHING_TO_WRITE" for an entry with no content the pasteboard can
// take, on the channel.
enum class ChannelErrorCode { BadArgs, Invalid, Duplicate, RegistrationFailed, NothingToWrite };

QString channelErrorCodeWord(ChannelErrorCode code);
// None for a code the set does not have.
std::optional<ChannelErrorCode> channelErrorCodeFromWord(const QString& word);

} // namespace zorvik
