/*
 * Checks that ClipboardCaptureEvent passes through toMap, the standard codec and fromMap
 * unchanged, for both an image entry and a text entry. fromMap treats the source app name and
 * bundle id as optional. It throws PayloadFormatException when a required field is missing or any
 * field has the wrong type.
 */
#include "channel/ClipboardCaptureEvent.h"
#include "channel/PayloadFormatException.h"
#include "channel/StandardCodec.h"

#include <gtest/gtest.h>

using namespace zorvik;

TEST(ClipboardCaptureEventTest, CrossesTheCodecUnchangedWithAbsentValuesLeftOut) {
    ClipboardEntry image;
    image.kind = ClipboardEntryKind::image;
    image.imageBlobPath = "/b.png";
    image.thumbnailPath = "/t.png";
    // Five billion bytes is beyond the 32-bit range, so the size must travel as a 64-bit integer.
    image.byteSize = 5'000'000'000;
    image.width = 3840;
    image.height = 2160;
    image.sourceAppIconPath = "/i.png";
    // The timestamp carries 123 milliseconds, so any loss of precision in copiedAtEpochMs would
    // fail the comparison.
    image.copiedAt = QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, Qt::UTC);
    ClipboardEntry text;
    text.text = "words";
    text.sourceAppName = "Editor";
    text.sourceAppBundleId = "org.example.Editor";
    text.copiedAt = QDateTime::fromMSecsSinceEpoch(0, Qt::UTC);

    for (const ClipboardCaptureEvent& event : {ClipboardCaptureEvent{image}, {text}}) {
        SCOPED_TRACE(clipboardEntryKindName(event.entry.kind).toStdString());
        const Decoded<QVariant> decoded =
            StandardCodec::decode(StandardCodec::encode(event.toMap()));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(ClipboardCaptureEvent::fromMap(decoded.value->toMap()), event);
    }
    // The keys of the text entry show that absent image fields are left out rather than sent as
    // null; QVariantMap returns its keys sorted.
    EXPECT_EQ(
        ClipboardCaptureEvent{text}.toMap().keys(),
        QStringList({"copiedAtEpochMs", "sourceAppBundleId", "sourceAppName", "text", "type"}));
}

TEST(ClipboardCaptureEventTest, DefaultsTheSourceAndRefusesMissingOrMistypedValues) {
    // A minimal valid map needs only type and copiedAtEpochMs, and a null sourceAppName reads as
    // an empty string.
    const QVariantMap valid{
        {"type", "text"}, {"copiedAtEpochMs", 1}, {"sourceAppName", QVariant()}};
    const ClipboardEntry entry = ClipboardCaptureEvent::fromMap(valid).entry;
    EXPECT_EQ(entry.sourceAppName, "");
    EXPECT_EQ(entry.sourceAppBundleId, "");

    const struct {
        const char* key;
        QVariant value; // invalid: the key is removed
    } cases[] = {
        {"type", QVariant()},
        {"type", 3},
        {"copiedAtEpochMs", QVariant()},
        {"copiedAtEpochMs", "1"},
        {"copiedAtEpochMs", 1.5},
        {"text", 5},
        {"byteSize", "big"},
        {"width", true},
        {"sourceAppName", QVariantList{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        QVariantMap map = valid;
        // An invalid QVariant in the table means the key is removed; any other value replaces the
        // valid one. The rows show that copiedAtEpochMs must be an integer, so neither "1" nor 1.5
        // is accepted.
        if (c.value.isValid())
            map.insert(c.key, c.value);
        else
            map.remove(c.key);
        EXPECT_THROW(ClipboardCaptureEvent::fromMap(map), PayloadFormatException);
    }
}
