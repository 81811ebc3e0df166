#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace zorvik {

class Pasteboard;

// Puts a stored clipboard entry back on the pasteboard, as one change: the file itself for a
// file, the decoded image for an image, the text (with its URL object for a link) otherwise.
class ClipboardEntryWriter {
public:
    // The arguments of "clipboardSetPasteboard"; a value of another type counts as missing.
    struct Request {
        QString type = QStringLiteral("text");
        std::optional<QString> text;
        std::optional<QString> filePath;
        std::optional<QString> imageBlobPath;
        bool plainText = false;

        static Request fromArguments(const QVariant& arguments);
    };

    explicit ClipboardEntryWriter(Pasteboard& pasteboard) : pasteboard_(pasteboard) {}

    // False when the entry has nothing to write: the pasteboard then keeps what it holds.
    bool write(const Request& request) const;

private:
    bool writeImage(const QString& path) const;
    bool writeText(const std::optional<QString>& text, bool withUrl) const;

    Pasteboard& pasteboard_;
};

} // namespace zorvik
