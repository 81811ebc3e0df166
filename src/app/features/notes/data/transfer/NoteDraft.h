#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>

namespace zorvik {

// A note read from an imported file, before it is stored.
struct NoteDraft {
    QString title;
    QString content;
    std::optional<QStringList> tags;
    QString raw;
    std::optional<QDateTime> createdAt; // none: stored with the current time
};

} // namespace zorvik
