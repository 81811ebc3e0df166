/*
 * Checks PngImageDecoder against Qt's own PNG reader, using PNG files built byte by byte. Helpers
 * assemble chunks with their CRCs, an IHDR, random filtered rows and a zlib stream, and Png keeps
 * the pieces apart so a case can swap one. Truecolour 8-bit images, with or without alpha, must
 * decode to exactly what Qt's reader gives: pixels, format and resolution. Other kinds and damaged
 * files must make decode return a null image, and ClipboardCapture::decodeImage must then yield
 * whatever Qt's reader makes of the bytes. A last test shows that the byte limit is inclusive.
 */
#include "runner/clipboard/PngImageDecoder.h"

#include "runner/clipboard/ClipboardCapture.h"

#include <QBuffer>
#include <QImageReader>
#include <QRandomGenerator>
#include <QtEndian>
#include <gtest/gtest.h>

#include <libdeflate.h>

using namespace zorvik;

namespace {

// This is the same ceiling ClipboardCapture applies, so these cases run the decoder as the capture
// would.
constexpr qint64 kLimit = ClipboardCapture::kMaxDecodedBytes;

// Four bytes, most significant first, as PNG stores every length, dimension and CRC; int widths
// and heights pass through here converted to quint32.
QByteArray bigEndian(quint32 value) {
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

// The length counts the data only, then come type, data and a CRC-32 over type and data together,
// the layout PNG requires. An empty data makes a 12-byte chunk, which is what the truncation cases
// count on.
QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    const QByteArray typeAndData = type + data;
    return bigEndian(quint32(data.size())) + typeAndData +
           bigEndian(libdeflate_crc32(0, typeAndData.constData(), size_t(typeAndData.size())));
}

// The thirteen IHDR bytes are width, height, bit depth, colour type, compression and filter method
// (both 0) and the interlace flag. Colour 2 is truecolour and 6 is truecolour with alpha; a zero
// width or interlace 1 is written as given so damaged and interlaced cases can use it.
QByteArray header(int width, int height, int colour, int depth = 8, int interlace = 0) {
    const char rest[] = {char(depth), char(colour), 0, 0, char(interlace)};
    return chunk("IHDR", bigEndian(width) + bigEndian(height) + QByteArray(rest, sizeof rest));
}

// Rows of random bytes, each behind a filter byte that runs 0 to 4 down the image: any bytes
// are a valid filtered image, and random ones overflow every predictor.
QByteArray filteredRows(int width, int height, int channels, quint32 seed) {
    // A fixed seed makes each case's bytes identical on every run, so a failure reproduces.
    QRandomGenerator random(seed);
    QByteArray rows;
    for (int y = 0; y < height; ++y) {
        // Filter bytes cycle 0,1,2,3,4,0,… so five or more rows use every PNG filter; 12 rows use
        // each at least twice.
        rows.append(char(y % 5));
        for (int x = 0; x < width * channels; ++x)
            rows.append(char(random.bounded(256)));
    }
    return rows;
}

QByteArray zlib(const QByteArray& data) {
    return qCompress(data).sliced(4); // without Qt's length prefix
}

// Holds a PNG as four pieces so a case can replace the header, insert chunks before the image data
// or swap the IDAT chunks while the rest stays valid.
struct Png {
    QByteArray head;   // the signature and IHDR
    QByteArray before; // chunks between IHDR and the image data
    QByteArray idat;   // the image data's chunks
    // IEND carries no data, so it is 12 bytes; the truncation cases chop by its size.
    QByteArray end = chunk("IEND", {});

    QByteArray bytes() const { return head + before + idat + end; }
};

// Builds a valid 8-bit truecolour PNG: alpha picks four channels and colour type 6, otherwise
// three channels and type 2; the seed varies the random pixels.
Png truecolour(int width, int height, bool alpha, quint32 seed = 1) {
    const QByteArray stream = zlib(filteredRows(width, height, alpha ? 4 : 3, seed));
    // The image data split over two chunks, as encoders do.
    const qsizetype half = stream.size() / 2;
    // The eight-byte PNG signature comes first, then IHDR, and no chunk sits before the image
    // data.
    return Png{QByteArray("\x89PNG\r\n\x1a\n", 8) + header(width, height, alpha ? 6 : 2),
               {},
               chunk("IDAT", stream.first(half)) + chunk("IDAT", stream.sliced(half))};
}

// Qt's reader, told the format is png, is the reference for every expectation; a file it rejects
// comes back as a null QImage.
QImage qtRead(const QByteArray& png) {
    QBuffer buffer;
    buffer.setData(png);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer, "png").read();
}

// Lets Qt's writer produce real files, including grey, palette and 16-bit kinds that the
// hand-built helpers do not make.
QByteArray encoded(const QImage& image) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The 37×23 pixels never wrap: at x=36, y=22 red is 252, green 242 and alpha 220, and blue is
// reduced mod 256 explicitly. The result is then converted to the requested format.
QImage gradient(QImage::Format format) {
    QImage image(37, 23, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgba(x * 7, y * 11, (x * y) % 256, 40 + x * 5));
    }
    return image.convertToFormat(format);
}

// Null-ness is asserted first so two null images compare equal; then format, size, pixels and dots
// per metre on both axes must match, the last two catching a decoder that drops pHYs.
void expectSameImage(const QImage& decoded, const QImage& expected) {
    ASSERT_EQ(decoded.isNull(), expected.isNull());
    EXPECT_EQ(decoded.format(), expected.format());
    EXPECT_EQ(decoded.size(), expected.size());
    EXPECT_TRUE(decoded == expected) << "the pixels differ";
    EXPECT_EQ(decoded.dotsPerMeterX(), expected.dotsPerMeterX());
    EXPECT_EQ(decoded.dotsPerMeterY(), expected.dotsPerMeterY());
}

TEST(PngImageDecoderTest, ScreenshotKindsDecodeToWhatQtsReaderGives) {
    const struct Case {
        const char* name;
        QByteArray png;
    } cases[] = {
        {"rgb, every filter", truecolour(61, 12, false).bytes()},
        {"rgba, every filter", truecolour(61, 12, true).bytes()},
        {"one pixel wide", truecolour(1, 7, false, 2).bytes()},
        {"with a resolution",
         [] {
             Png png = truecolour(20, 6, true, 3);
             // The pHYs chunk holds pixels per unit along x and y, then unit 1 for the metre, so
             // expectSameImage's dots-per-metre checks must see these values.
             png.before = chunk("pHYs", bigEndian(3780) + bigEndian(5906) + QByteArray(1, 1));
             return png.bytes();
         }()},
        {"written by Qt, rgb", encoded(gradient(QImage::Format_RGB32))},
        {"written by Qt, rgba", encoded(gradient(QImage::Format_ARGB32))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A null result here means the fast path declined the file, which for these kinds is a
        // failure, not a fallback.
        const QImage fast = PngImageDecoder::decode(c.png, kLimit);
        ASSERT_FALSE(fast.isNull()) << "not taken by the fast decoder";
        expectSameImage(fast, qtRead(c.png));
    }
}

TEST(PngImageDecoderTest, OtherKindsAreLeftToQtsReader) {
    const QByteArray palette = encoded(gradient(QImage::Format_Indexed8));
    const struct Case {
        const char* name;
        QByteArray png;
    } cases[] = {
        {"grey", encoded(gradient(QImage::Format_Grayscale8))},
        {"palette", palette},
        {"16 bits", encoded(gradient(QImage::Format_RGBA64))},
        {"interlaced",
         [] {
             // One pixel: its only pass is laid out as a plain row.
             Png png = truecolour(1, 1, false);
             png.head = png.head.first(8) + header(1, 1, 2, 8, 1);
             return png.bytes();
         }()},
        {"a transparent colour",
         [] {
             Png png = truecolour(9, 4, false);
             // For truecolour, tRNS holds one colour as three 16-bit samples, six bytes; its
             // presence alone must turn the fast decoder away.
             png.before = chunk("tRNS", QByteArray(6, '\0'));
             return png.bytes();
         }()},
        {"a gamma",
         [] {
             Png png = truecolour(9, 4, false);
             // The gAMA chunk holds one four-byte value, and the fast decoder must decline any
             // file carrying it.
             png.before = chunk("gAMA", bigEndian(45455));
             return png.bytes();
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // decode must decline, Qt's reader must succeed, and decodeImage must hand over exactly
        // what Qt made, which shows that it falls back to the reader.
        EXPECT_TRUE(PngImageDecoder::decode(c.png, kLimit).isNull());
        const QImage expected = qtRead(c.png);
        ASSERT_FALSE(expected.isNull());
        expectSameImage(ClipboardCapture::decodeImage(c.png, "png"), expected);
    }
}

TEST(PngImageDecoderTest, DamagedDataIsNeverDecodedHere) {
    const Png good = truecolour(16, 9, false);
    // This is the same stream good's IDAT chunks carry, since truecolour also uses seed 1 and
    // three channels; the chunk-inside case splits it after 10 bytes.
    const QByteArray stream = zlib(filteredRows(16, 9, 3, 1));
    // Replaces only the image data chunks and keeps good's valid header and IEND.
    const auto withIdat = [&](const QByteArray& idat) {
        Png png = good;
        png.idat = idat;
        return png.bytes();
    };
    const struct Case {
        const char* name;
        QByteArray png;
    } cases[] = {
        {"a wrong checksum",
         [&] {
             QByteArray png = good.bytes();
             // Flips bit 0x40 of the first IDAT chunk's third data byte (type offset plus 4 for
             // the data start, plus 2), so that chunk's stored CRC no longer matches.
             png[png.indexOf("IDAT") + 6] = char(png[png.indexOf("IDAT") + 6] ^ 0x40);
             return png;
         }()},
        {"cut short", good.bytes().chopped(good.end.size() + 20)},
        {"no end", good.bytes().chopped(good.end.size())},
        {"a filter that does not exist",
         [] {
             QByteArray rows = filteredRows(16, 9, 3, 1);
             // Each row is one filter byte plus 16×3 = 48 data bytes, so index 3×49 = 147 is row
             // 3's filter byte; 5 is no PNG filter type.
             rows[3 * (16 * 3 + 1)] = 5;
             return truecolour(16, 9, false).head + chunk("IDAT", zlib(rows)) + chunk("IEND", {});
         }()},
        {"a row missing", withIdat(chunk("IDAT", zlib(filteredRows(16, 8, 3, 1))))},
        {"a row too many", withIdat(chunk("IDAT", zlib(filteredRows(16, 10, 3, 1))))},
        {"a chunk inside the image data",
         withIdat(chunk("IDAT", stream.first(10)) + chunk("tEXt", QByteArray("a\0b", 3)) +
                  chunk("IDAT", stream.sliced(10)))},
        {"no image data", withIdat({})},
        {"a zero width",
         [&] {
             Png png = good;
             // Zero width with 9 rows and three-channel truecolour; everything else stays good's.
             png.head = png.head.first(8) + header(0, 9, 2);
             return png.bytes();
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each of these must be declined by the fast path; the check below asserts only that
        // decodeImage matches Qt, null or not.
        EXPECT_TRUE(PngImageDecoder::decode(c.png, kLimit).isNull());
        // Whatever Qt's reader makes of it is what the capture gets.
        expectSameImage(ClipboardCapture::decodeImage(c.png, "png"), qtRead(c.png));
    }
}

TEST(PngImageDecoderTest, AnImageOverTheLimitIsNotDecoded) {
    const QByteArray png = truecolour(64, 32, true).bytes();
    // 64×32 pixels at four bytes each is 8192. A limit one below refuses and exactly 8192 decodes,
    // so the limit is inclusive and measured on decoded pixels, not on file size.
    EXPECT_TRUE(PngImageDecoder::decode(png, 64 * 32 * 4 - 1).isNull());
    EXPECT_FALSE(PngImageDecoder::decode(png, 64 * 32 * 4).isNull());
}

} // namespace
