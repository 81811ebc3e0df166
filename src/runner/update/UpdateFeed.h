#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zorvik {

// The update feed: a small JSON document {"version": "1.4.0", "notes": "..."} naming the newest
// published version. The reader only checks; it never downloads or runs an installer.
struct UpdateFeed {
    QString version;
    QString notes;

    static constexpr qsizetype kMaxSize = 64 * 1024;

    // None unless a JSON object whose "version" is dotted numbers ("1", "1.4", "1.4.2").
    static std::optional<UpdateFeed> parse(const QByteArray& json);
    // True when a is a later version than b; parts missing on one side count as 0.
    static bool isNewer(const QString& a, const QString& b);
};

} // namespace zorvik
