#pragma once

#include "channel/ClipboardEntry.h"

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

// The card's meta line: the source application ("Unknown" without a name), a dot, when it was
// copied and, when the size is known, a dot and the size.
QString metaLine(const ClipboardEntry& entry, const QDateTime& now);

} // namespace ClipboardEntryFormat

} // namespace zorvik
