#pragma once

#include "channel/ClipboardEntry.h"

#include <QList>

namespace zorvik {

class FilterClipboardEntries {
public:
    // Entries whose text or application name contains the trimmed query, case-insensitively,
    // in their order; every entry for a blank query.
    QList<ClipboardEntry> call(const QList<ClipboardEntry>& entries, const QString& query) const {
        const QString needle = query.trimmed();
        if (needle.isEmpty())
            return entries;
        QList<ClipboardEntry> kept;
        for (const ClipboardEntry& entry : entries)
            if (entry.text.value_or(QString()).contains(needle, Qt::CaseInsensitive) ||
                entry.sourceAppName.contains(needle, Qt::CaseInsensitive))
                kept.append(entry);
        return kept;
    }
};

} // namespace zorvik
