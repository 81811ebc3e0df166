/*
 * Converts a TranslateShow to and from its channel map, carrying mode and source as their wire
 * words.
 */
#include "channel/TranslateShow.h"

#include "channel/ChannelArguments.h"
#include "channel/TranslateKeys.h"

namespace zorvik {

namespace Key = TranslateKeys;

QVariantMap TranslateShow::toMap() const {
    return {{Key::kText, text},
            {Key::kMode, translateModeWord(mode)},
            {Key::kSource, translateSourceWord(source)}};
}

TranslateShow TranslateShow::fromMap(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    // An unknown source word such as "clipboard" falls back to External inside
    // translateSourceFromWord.
    return {args.string(Key::kText), translateModeFromWord(args.string(Key::kMode)),
            translateSourceFromWord(args.string(Key::kSource))};
}

} // namespace zorvik
