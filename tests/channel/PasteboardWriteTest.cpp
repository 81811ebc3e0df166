/*
 * Checks that PasteboardWrite entries pass through the standard codec unchanged. It also pins the
 * wire map, in which absent optional paths are sent as explicit nulls rather than left out.
 */
#include "channel/PasteboardWrite.h"
#include "channel/StandardCodec.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(PasteboardWriteTest, AnEntryCrossesTheCodecWithAbsentValuesSentAsNull) {
    const PasteboardWrite writes[] = {
        {"image", "a cat", std::nullopt, "/blobs/c.png", false},
        {"url", "https://example.org", std::nullopt, std::nullopt, true},
    };
    for (const PasteboardWrite& write : writes) {
        SCOPED_TRACE(write.type.toStdString());
        const Decoded<QVariant> decoded =
            StandardCodec::decode(StandardCodec::encode(write.toMap()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(PasteboardWrite::fromMap(*decoded.value), write);
    }
    EXPECT_EQ(writes[1].toMap(), (QVariantMap{{"type", "url"},
                                              {"text", "https://example.org"},
                                              {"filePath", QVariant()},
                                              {"imageBlobPath", QVariant()},
                                              {"plainText", true}}));
    // A mistyped type, text and plainText each fall back to the default, giving a
    // default-constructed write instead of a refusal.
    EXPECT_EQ(PasteboardWrite::fromMap(QVariantMap{{"type", 1}, {"text", 2}, {"plainText", "yes"}}),
              PasteboardWrite{});
}
