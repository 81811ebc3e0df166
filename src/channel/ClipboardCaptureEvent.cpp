#include "channel/ClipboardCaptureEvent.h"

#include "channel/ClipboardCaptureKeys.h"
#include "channel/StrictChannelArguments.h"

namespace zorvik {
namespace {

namespace Key = ClipboardCaptureKeys;

template <typename T>
void insertPresent(QVariantMap& map, const char* key, const std::optional<T>& value) {
    if (value)
        map.insert(QLatin1String(key), *value);
}

} // namespace

QVariantMap ClipboardCaptureEvent::toMap() const {
    QVariantMap map{{Key::kType, type},
                    {Key::kSourceAppName, sourceAppName},
                    {Key::kSourceAppBundleId, sourceAppBundleId},
                    {Key::kCopiedAtEpochMs, copiedAtEpochMs}};
    insertPresent(map, Key::kText, text);
    insertPresent(map, Key::kFilePath, filePath);
    insertPresent(map, Key::kImageBlobPath, imageBlobPath);
    insertPresent(map, Key::kThumbnailPath, thumbnailPath);
    insertPresent(map, Key::kByteSize, byteSize);
    insertPresent(map, Key::kWidth, width);
    insertPresent(map, Key::kHeight, height);
    insertPresent(map, Key::kSourceAppIconPath, sourceAppIconPath);
    return map;
}

ClipboardCaptureEvent ClipboardCaptureEvent::fromMap(const QVariantMap& map) {
    const StrictChannelArguments args(QStringLiteral("RawClipboardEvent"), map);
    ClipboardCaptureEvent event;
    event.type = args.requiredString(Key::kType);
    event.text = args.optionalString(Key::kText);
    event.filePath = args.optionalString(Key::kFilePath);
    event.imageBlobPath = args.optionalString(Key::kImageBlobPath);
    event.thumbnailPath = args.optionalString(Key::kThumbnailPath);
    event.byteSize = args.optionalInteger(Key::kByteSize);
    event.width = args.optionalInteger(Key::kWidth);
    event.height = args.optionalInteger(Key::kHeight);
    event.sourceAppName = args.optionalString(Key::kSourceAppName).value_or(QString());
    event.sourceAppBundleId = args.optionalString(Key::kSourceAppBundleId).value_or(QString());
    event.sourceAppIconPath = args.optionalString(Key::kSourceAppIconPath);
    event.copiedAtEpochMs = args.requiredInteger(Key::kCopiedAtEpochMs);
    return event;
}

} // namespace zorvik
