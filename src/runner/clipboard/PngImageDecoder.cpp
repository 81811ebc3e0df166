#include "runner/clipboard/PngImageDecoder.h"

#include <QtEndian>

#include <libdeflate.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace zorvik {

namespace {

constexpr QByteArrayView kSignature("\x89PNG\r\n\x1a\n", 8);
constexpr quint32 kMaxChunkLength = 0x7fffffff;
// libpng's own bound on either side, which Qt's reader keeps.
constexpr quint32 kMaxSide = 1000000;
constexpr int kColourRgb = 2;
constexpr int kColourRgba = 6;

quint32 bigEndian(QByteArrayView bytes, qsizetype at) {
    return qFromBigEndian<quint32>(bytes.data() + at);
}

struct Chunk {
    QByteArrayView type;
    QByteArrayView data;
};

// The chunk at *at, checked against its CRC, and *at moved past it; none at the end of the data
// or at a damaged chunk.
std::optional<Chunk> nextChunk(QByteArrayView png, qsizetype* at) {
    if (png.size() - *at < 12)
        return std::nullopt;
    const quint32 length = bigEndian(png, *at);
    if (length > kMaxChunkLength || png.size() - *at - 12 < qsizetype(length))
        return std::nullopt;
    const QByteArrayView typeAndData = png.sliced(*at + 4, 4 + length);
    const quint32 crc = bigEndian(png, *at + 8 + length);
    if (libdeflate_crc32(0, typeAndData.data(), size_t(typeAndData.size())) != crc)
        return std::nullopt;
    for (const char c : typeAndData.first(4)) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')))
            return std::nullopt;
    }
    *at += 12 + length;
    return Chunk{typeAndData.first(4), typeAndData.sliced(4)};
}

struct Header {
    int width = 0;
    int height = 0;
    int channels = 0;
};

// The header of an image of the kind decoded here; none for any other.
std::optional<Header> headerOf(const Chunk& chunk) {
    if (chunk.type != "IHDR" || chunk.data.size() != 13)
        return std::nullopt;
    const quint32 width = bigEndian(chunk.data, 0), height = bigEndian(chunk.data, 4);
    const auto byte = [&](int at) { return int(quint8(chunk.data[at])); };
    const int colour = byte(9);
    if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide || byte(8) != 8 ||
        (colour != kColourRgb && colour != kColourRgba) || byte(10) != 0 || byte(11) != 0 ||
        byte(12) != 0)
        return std::nullopt;
    return Header{int(width), int(height), colour == kColourRgb ? 3 : 4};
}

// Chunks whose meaning Qt's reader gives the image (transparency, colour space) and critical
// chunks other than the image data's: such an image is left to that reader.
bool leftToQt(QByteArrayView type) {
    return type == "tRNS" || type == "gAMA" || type == "cHRM" || type == "sRGB" || type == "iCCP" ||
           (type[0] >= 'A' && type[0] <= 'Z');
}

struct Layout {
    Header header;
    QByteArray compressed;
    // From pHYs, when given in metres.
    std::optional<std::pair<int, int>> dotsPerMeter;
};

// The header, the image data and the resolution of a complete PNG of the kind decoded here.
std::optional<Layout> layoutOf(QByteArrayView png) {
    if (!png.startsWith(kSignature))
        return std::nullopt;
    qsizetype at = kSignature.size();
    std::optional<Chunk> chunk = nextChunk(png, &at);
    const std::optional<Header> header = chunk ? headerOf(*chunk) : std::nullopt;
    if (!header)
        return std::nullopt;
    Layout layout{*header, {}, {}};
    bool dataBegun = false, dataEnded = false;
    while ((chunk = nextChunk(png, &at))) {
        if (chunk->type == "IEND")
            return dataBegun ? std::optional(std::move(layout)) : std::nullopt;
        if (chunk->type == "IDAT") {
            if (dataEnded)
                return std::nullopt; // image data must come in one run
            dataBegun = true;
            layout.compressed.append(chunk->data);
            continue;
        }
        dataEnded = dataBegun;
        if (leftToQt(chunk->type))
            return std::nullopt;
        if (chunk->type == "pHYs" && !dataBegun && chunk->data.size() == 9 && chunk->data[8] == 1)
            layout.dotsPerMeter = {int(bigEndian(chunk->data, 0)), int(bigEndian(chunk->data, 4))};
    }
    return std::nullopt; // damaged, or no IEND
}

// Inflates the image data into out, each row its filter byte and its pixels; false unless the
// stream holds exactly that many bytes.
bool inflateInto(const QByteArray& compressed, uchar* out, qsizetype size) {
    const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)>
        decompressor(libdeflate_alloc_decompressor(), &libdeflate_free_decompressor);
    return decompressor && libdeflate_zlib_decompress(decompressor.get(), compressed.constData(),
                                                      size_t(compressed.size()), out, size_t(size),
                                                      nullptr) == LIBDEFLATE_SUCCESS;
}

quint8 paeth(int left, int up, int upLeft) {
    const int toLeft = std::abs(up - upLeft), toUp = std::abs(left - upLeft),
              toUpLeft = std::abs(left + up - 2 * upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return quint8(left);
    return quint8(toUp <= toUpLeft ? up : upLeft);
}

// Undoes the row's filter in place, against the row above (zeros for the first); false for a
// filter that does not exist.
bool unfilter(quint8 filter, uchar* row, const uchar* up, qsizetype size, int pixelBytes) {
    switch (filter) {
    case 0:
        return true;
    case 1:
        for (qsizetype x = pixelBytes; x < size; ++x)
            row[x] += row[x - pixelBytes];
        return true;
    case 2:
        for (qsizetype x = 0; x < size; ++x)
            row[x] += up[x];
        return true;
    case 3:
        for (qsizetype x = 0; x < pixelBytes; ++x)
            row[x] += up[x] / 2;
        for (qsizetype x = pixelBytes; x < size; ++x)
            row[x] += (row[x - pixelBytes] + up[x]) / 2;
        return true;
    case 4:
        for (qsizetype x = 0; x < pixelBytes; ++x)
            row[x] += up[x];
        for (qsizetype x = pixelBytes; x < size; ++x)
            row[x] += paeth(row[x - pixelBytes], up[x], up[x - pixelBytes]);
        return true;
    default:
        return false;
    }
}

void toPixels(const uchar* row, int width, int channels, QRgb* out) {
    if (channels == 3) {
        for (int x = 0; x < width; ++x, row += 3)
            out[x] = qRgb(row[0], row[1], row[2]);
    } else {
        for (int x = 0; x < width; ++x, row += 4)
            out[x] = qRgba(row[0], row[1], row[2], row[3]);
    }
}

// Unfilters the rows one by one, each copied out first, and widens each to 32 bits a pixel at
// pixels; false at a filter that does not exist.
bool toImage(const Header& header, const uchar* filtered, uchar* pixels) {
    const qsizetype rowBytes = qsizetype(header.width) * header.channels;
    std::vector<uchar> row(static_cast<size_t>(rowBytes)), up(static_cast<size_t>(rowBytes), 0);
    for (int y = 0; y < header.height; ++y, filtered += rowBytes + 1) {
        std::copy_n(filtered + 1, rowBytes, row.begin());
        if (!unfilter(filtered[0], row.data(), up.data(), rowBytes, header.channels))
            return false;
        toPixels(row.data(), header.width, header.channels,
                 reinterpret_cast<QRgb*>(pixels + qsizetype(y) * header.width * 4));
        row.swap(up);
    }
    return true;
}

} // namespace

QImage PngImageDecoder::decode(QByteArrayView png, qint64 maxDecodedBytes) {
    const std::optional<Layout> layout = layoutOf(png);
    if (!layout || qint64(layout->header.width) * layout->header.height * 4 > maxDecodedBytes)
        return {};
    const Header& header = layout->header;
    // The image data is inflated into the tail of the image's own buffer, and row by row widened
    // into its head, so that a screenshot takes no more memory than its image. A row gains at
    // most width - 1 bytes and the data begins height rows of that gain in: no widened row ever
    // reaches a row not yet read. (A row of RGBA shrinks by its filter byte: the data then
    // begins at the start, in a buffer larger by one byte a row.)
    const qsizetype filteredStride = qsizetype(header.width) * header.channels + 1;
    const qsizetype stride = qsizetype(header.width) * 4;
    const qsizetype size = qMax(stride, filteredStride) * header.height;
    auto* pixels = static_cast<uchar*>(std::malloc(size_t(size)));
    if (!pixels)
        return {};
    QImage image(
        pixels, header.width, header.height, stride,
        header.channels == 3 ? QImage::Format_RGB32 : QImage::Format_ARGB32,
        [](void* buffer) { std::free(buffer); }, pixels);
    uchar* filtered = pixels + size - filteredStride * header.height;
    if (!inflateInto(layout->compressed, filtered, filteredStride * header.height) ||
        !toImage(header, filtered, pixels))
        return {};
    if (layout->dotsPerMeter) {
        image.setDotsPerMeterX(layout->dotsPerMeter->first);
        image.setDotsPerMeterY(layout->dotsPerMeter->second);
    }
    return image;
}

} // namespace zorvik
