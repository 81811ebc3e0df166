/*
 * Converts a translate request to and from the channel map under the TranslateKeys names, with a
 * checked variant for the panel's request.
 */
#include "channel/TranslateRequest.h"

#include "channel/ChannelArguments.h"
#include "channel/TranslateKeys.h"

namespace zorvik {

namespace Key = TranslateKeys;

QVariantMap TranslateRequest::toMap() const {
    // A direction of none goes out as an empty string, the mode as its channel word.
    return {{Key::kText, text},
            {Key::kDirection, direction ? translationDirectionName(*direction) : QString()},
            {Key::kMode, translateModeWord(mode)},
            {Key::kTone, tone},
            {Key::kGen, gen}};
}

TranslateRequest TranslateRequest::fromMap(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    TranslateRequest request;
    request.text = args.string(Key::kText);
    // The direction word goes through translationDirectionFromName, so an unknown word yields none
    // rather than failing.
    request.direction = translationDirectionFromName(args.string(Key::kDirection));
    request.mode = translateModeFromWord(args.string(Key::kMode));
    request.tone = args.string(Key::kTone);
    request.gen = args.integer(Key::kGen);
    return request;
}

std::optional<TranslateRequest>
TranslateRequest::fromMapWithTextAndDirection(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    // Only the two keys' types are checked; an unknown direction word still passes and fromMap
    // reads it as none.
    if (!args.optionalString(Key::kText) || !args.optionalString(Key::kDirection))
        return std::nullopt;
    return fromMap(arguments);
}

} // namespace zorvik
