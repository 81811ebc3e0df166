#pragma once

#include "app/db/ColumnValue.h"

#include <QDateTime>
#include <QString>

#include <optional>

namespace zorvik::db {

// Values for an insert into "clipboard_entries": each column absent or set. type,
// sourceAppName, sourceAppBundleId, contentHash and copiedAt are required on insert; the id is
// assigned by the database.
struct ClipboardEntriesCompanion {
    ColumnValue<QString> type;
    ColumnValue<std::optional<QString>> textContent;
    ColumnValue<std::optional<QString>> filePath;
    ColumnValue<std::optional<QString>> imageBlobPath;
    ColumnValue<std::optional<QString>> thumbnailPath;
    ColumnValue<std::optional<qint64>> byteSize;
    ColumnValue<std::optional<qint64>> width;
    ColumnValue<std::optional<qint64>> height;
    ColumnValue<QString> sourceAppName;
    ColumnValue<QString> sourceAppBundleId;
    ColumnValue<std::optional<QString>> sourceAppIconPath;
    ColumnValue<QString> contentHash;
    ColumnValue<QDateTime> copiedAt;

    bool operator==(const ClipboardEntriesCompanion&) const = default;
};

} // namespace zorvik::db
