/*
 * Converts a stored clipboard entry to and from the channel map used by "clipboardSetPasteboard",
 * under the keys of ClipboardCaptureKeys.
 */
#include "channel/PasteboardWrite.h"

#include "channel/ChannelArguments.h"
#include "channel/ClipboardCaptureKeys.h"

namespace zorvik {
namespace {

namespace Key = ClipboardCaptureKeys;

// An empty optional becomes a null QVariant, so toMap still writes the key, with null as its
// value.
QVariant nullable(const std::optional<QString>& value) {
    return value ? QVariant(*value) : QVariant();
}

} // namespace

QVariantMap PasteboardWrite::toMap() const {
    return {{Key::kType, type},
            {Key::kText, nullable(text)},
            {Key::kFilePath, nullable(filePath)},
            {Key::kImageBlobPath, nullable(imageBlobPath)},
            {Key::kPlainText, plainText}};
}

PasteboardWrite PasteboardWrite::fromMap(const QVariant& arguments) {
    const ChannelArguments args(arguments);
    PasteboardWrite write;
    // The member's initial value, the text kind's name, is the fallback when the type key is
    // missing.
    write.type = args.string(Key::kType, write.type);
    write.text = args.optionalString(Key::kText);
    write.filePath = args.optionalString(Key::kFilePath);
    write.imageBlobPath = args.optionalString(Key::kImageBlobPath);
    write.plainText = args.boolean(Key::kPlainText);
    return write;
}

} // namespace zorvik
