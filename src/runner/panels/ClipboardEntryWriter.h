#pragma once

#include "channel/PasteboardWrite.h"

#include <QString>

namespace zorvik {

class Pasteboard;

// Puts a stored clipboard entry back on the pasteboard, as one change: the file itself for a
// file, the decoded image for an image, the text (with its URL object for a link) otherwise.
class ClipboardEntryWriter {
public:
    explicit ClipboardEntryWriter(Pasteboard& pasteboard) : pasteboard_(pasteboard) {}

    // False when the entry has nothing to write: the pasteboard then keeps what it holds.
    bool write(const PasteboardWrite& request) const;

private:
    bool writeImage(const QString& path) const;
    bool writeText(const std::optional<QString>& text, bool withUrl) const;

    Pasteboard& pasteboard_;
};

} // namespace zorvik
