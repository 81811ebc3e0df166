/*
 * Encodes card frames for the host and decodes them leniently through ChannelArguments. The list
 * keeps one entry per card, in order.
 */
#include "channel/CardFrames.h"

#include "channel/CardFrameKeys.h"
#include "channel/ChannelArguments.h"

#include <QVariantList>

namespace zorvik {

namespace Key = CardFrameKeys;

QVariantMap CardFrames::toMap() const {
    QVariantList list;
    for (const std::optional<QRectF>& rect : rects) {
        // A missing rectangle becomes a null entry rather than being dropped, so the positions
        // still line up with the cards.
        if (!rect) {
            list.append(QVariant());
            continue;
        }
        list.append(QVariantMap{{Key::kX, rect->x()},
                                {Key::kY, rect->y()},
                                {Key::kW, rect->width()},
                                {Key::kH, rect->height()}});
    }
    return {{Key::kRects, list}, {Key::kCornerRadius, cornerRadius}};
}

CardFrames CardFrames::fromMap(const QVariant& arguments, double defaultCornerRadius) {
    const ChannelArguments args(arguments);
    // The caller supplies the radius to fall back on, such as kClipboardCornerRadius or
    // kTranslateCornerRadius.
    return {args.rectangles(Key::kRects), args.number(Key::kCornerRadius, defaultCornerRadius)};
}

} // namespace zorvik
