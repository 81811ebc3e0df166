/*
 * Turns each ChannelErrorCode into its channel word and back through one shared table, so the two
 * directions cannot disagree.
 */
#include "channel/ChannelErrorCode.h"

#include "channel/WireWords.h"

#include <array>

namespace zorvik {
namespace {

// Each of the five codes appears once; adding a code means growing the array size and adding its
// pair here.
constexpr std::array<WireWord<ChannelErrorCode>, 5> kWords{{
    {ChannelErrorCode::BadArgs, "BAD_ARGS"},
    {ChannelErrorCode::Invalid, "invalid"},
    {ChannelErrorCode::Duplicate, "duplicate"},
    {ChannelErrorCode::RegistrationFailed, "registrationFailed"},
    {ChannelErrorCode::NothingToWrite, "NOTHING_TO_WRITE"},
}};

} // namespace

QString channelErrorCodeWord(ChannelErrorCode code) {
    return wireWordOf<ChannelErrorCode>(kWords, code);
}

std::optional<ChannelErrorCode> channelErrorCodeFromWord(const QString& word) {
    return wireValueOf<ChannelErrorCode>(kWords, word);
}

} // namespace zorvik
