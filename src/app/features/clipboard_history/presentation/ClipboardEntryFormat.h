#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace zorvik {

// The texts a clipboard card shows beside its content.
namespace ClipboardEntryFormat {

// "now", then whole minutes ("5m ago") below an hour, whole hours ("3h ago") below a day, and
// whole days ("2d ago") from 24 hours on.
QString relativeTime(const QDateTime& copiedAt, const QDateTime& now);

// "1023 B", "1.0 KB" up to 1,048,575 bytes, then "1.0 MB".
QString size(qint64 bytes);

// The part of the path after its last slash; "File" without a path.
QString fileName(const std::optional<QString>& path);

} // namespace ClipboardEntryFormat

} // namespace zorvik
