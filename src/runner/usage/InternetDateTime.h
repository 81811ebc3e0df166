#pragma once

#include <QDateTime>

#include <optional>
#include <string_view>

namespace zorvik {

// Internet date-times as the usage service and the session logs write them:
// "2026-03-02T14:05:09Z", "2026-03-02T14:05:09.123+01:00". The fraction is optional, the date
// has dashes, the time colons, the zone is "Z" or an offset with a colon; anything else is no
// date.
namespace InternetDateTime {

// Milliseconds since the epoch; digits of the fraction beyond milliseconds are dropped.
std::optional<qint64> parseMSecs(std::string_view text);

std::optional<QDateTime> parse(const QString& text);

} // namespace InternetDateTime
} // namespace zorvik
