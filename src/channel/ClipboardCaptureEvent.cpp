/*
 * Converts a clipboard capture between ClipboardEntry and the channel map. toMap always writes the
 * kind name, the source name and id, and the copy time, and adds each optional field only when it
 * holds a value. fromMap reads the same keys through the strict reader. id and contentHash are
 * never written, so they come back empty, and the time keeps only whole milliseconds.
 */
#include "channel/ClipboardCaptureEvent.h"

#include "channel/ClipboardCaptureKeys.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {
namespace {

namespace Key = ClipboardCaptureKeys;

// The QVariant is built from the contained value, so a qint64 goes out as LongLong and a QString
// as QString, the types ChannelArguments::integerValue and stringValue accept.
template <typename T>
void insertPresent(QVariantMap& map, const char* key, const std::optional<T>& value) {
    if (value)
        map.insert(QLatin1String(key), *value);
}

} // namespace

QVariantMap ClipboardCaptureEvent::toMap() const {
    QVariantMap map{{Key::kType, clipboardEntryKindName(entry.kind)},
                    {Key::kSourceAppName, entry.sourceAppName},
                    {Key::kSourceAppBundleId, entry.sourceAppBundleId},
                    {Key::kCopiedAtEpochMs, entry.copiedAt.toMSecsSinceEpoch()}};
    insertPresent(map, Key::kText, entry.text);
    insertPresent(map, Key::kFilePath, entry.filePath);
    insertPresent(map, Key::kImageBlobPath, entry.imageBlobPath);
    insertPresent(map, Key::kThumbnailPath, entry.thumbnailPath);
    insertPresent(map, Key::kByteSize, entry.byteSize);
    insertPresent(map, Key::kWidth, entry.width);
    insertPresent(map, Key::kHeight, entry.height);
    insertPresent(map, Key::kSourceAppIconPath, entry.sourceAppIconPath);
    return map;
}

ClipboardCaptureEvent ClipboardCaptureEvent::fromMap(const QVariantMap& map) {
    const StrictChannelArguments args(QStringLiteral("RawClipboardEvent"), map);
    ClipboardEntry entry;
    entry.kind = clipboardEntryKindFromName(args.requiredString(Key::kType))
                     .value_or(ClipboardEntryKind::text);
    entry.text = args.optionalString(Key::kText);
    entry.filePath = args.optionalString(Key::kFilePath);
    entry.imageBlobPath = args.optionalString(Key::kImageBlobPath);
    entry.thumbnailPath = args.optionalString(Key::kThumbnailPath);
    entry.byteSize = args.optionalInteger(Key::kByteSize);
    entry.width = args.optionalInteger(Key::kWidth);
    entry.height = args.optionalInteger(Key::kHeight);
    // These two fields are not optional in ClipboardEntry, so absence is turned into an empty
    // string here.
    entry.sourceAppName = args.optionalString(Key::kSourceAppName).value_or(QString());
    entry.sourceAppBundleId = args.optionalString(Key::kSourceAppBundleId).value_or(QString());
    entry.sourceAppIconPath = args.optionalString(Key::kSourceAppIconPath);
    // The milliseconds are read as UTC, matching the UTC copiedAt of ClipboardEntry; 0 becomes the
    // start of the epoch whatever the local zone.
    entry.copiedAt =
        QDateTime::fromMSecsSinceEpoch(args.requiredInteger(Key::kCopiedAtEpochMs), Qt::UTC);
    return {entry};
}

} // namespace zorvik
