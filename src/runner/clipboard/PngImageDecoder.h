#pragma once

#include <QByteArrayView>
#include <QImage>

namespace zorvik {

// Decodes the kind of PNG that copied screenshots and pictures are (8 bits a channel, RGB or
// RGBA, not interlaced, no palette, transparency or colour-space chunk) several times faster
// than Qt's reader: the image data is inflated in one go with libdeflate, where zlib's streaming
// inflate is most of the reader's time, and unfiltered in place. Every other PNG, and data it
// doubts, it leaves to Qt's reader: it never gives an image that reader would refuse.
class PngImageDecoder {
public:
    // The image in the format Qt's reader gives it (RGB32, or ARGB32 with alpha); null when the
    // data is not a PNG of that kind, is damaged, or would take more than maxDecodedBytes.
    static QImage decode(QByteArrayView png, qint64 maxDecodedBytes);
};

} // namespace zorvik
