#pragma once

// The keys of the "clipboardEntryCaptured" payload (ClipboardCaptureEvent), also those of an
// entry put back on the pasteboard (PasteboardWrite); the words under kType are the kind names
// of ClipboardEntryKind.h.
namespace zorvik::ClipboardCaptureKeys {

inline constexpr const char* kType = "type";
inline constexpr const char* kText = "text";
inline constexpr const char* kFilePath = "filePath";
inline constexpr const char* kImageBlobPath = "imageBlobPath";
inline constexpr const char* kThumbnailPath = "thumbnailPath";
inline constexpr const char* kByteSize = "byteSize";
inline constexpr const char* kWidth = "width";
inline constexpr const char* kHeight = "height";
inline constexpr const char* kSourceAppName = "sourceAppName";
inline constexpr const char* kSourceAppBundleId = "sourceAppBundleId";
inline constexpr const char* kSourceAppIconPath = "sourceAppIconPath";
inline constexpr const char* kCopiedAtEpochMs = "copiedAtEpochMs";
// "clipboardSetPasteboard" and "clipboardPaste": the entry goes back as plain text only.
inline constexpr const char* kPlainText = "plainText";

} // namespace zorvik::ClipboardCaptureKeys
