#pragma once

#include <QString>

#include <optional>

namespace zorvik::db {

// The files one row of "clipboard_entries" names, read without its text.
struct ClipboardEntryFiles {
    qint64 id = 0;
    std::optional<QString> imageBlobPath;
    std::optional<QString> thumbnailPath;
};

} // namespace zorvik::db
