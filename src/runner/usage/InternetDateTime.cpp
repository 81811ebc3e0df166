#include "runner/usage/InternetDateTime.h"

namespace zorvik::InternetDateTime {
namespace {

// Reads `count` digits at `pos` into `out`.
bool digits(std::string_view text, size_t pos, size_t count, int& out) {
    if (pos + count > text.size())
        return false;
    int value = 0;
    for (size_t i = pos; i < pos + count; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

bool at(std::string_view text, size_t pos, char c) {
    return pos < text.size() && text[pos] == c;
}

// Days from 1970-01-01 to the given civil date (proleptic Gregorian).
qint64 daysFromCivil(int year, int month, int day) {
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yoe = year - era * 400;
    const qint64 doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

int daysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

} // namespace

std::optional<qint64> parseMSecs(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!digits(text, 0, 4, year) || !at(text, 4, '-') || !digits(text, 5, 2, month) ||
        !at(text, 7, '-') || !digits(text, 8, 2, day) || !at(text, 10, 'T') ||
        !digits(text, 11, 2, hour) || !at(text, 13, ':') || !digits(text, 14, 2, minute) ||
        !at(text, 16, ':') || !digits(text, 17, 2, second))
        return std::nullopt;
    if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month) || hour > 23 ||
        minute > 59 || second > 59)
        return std::nullopt;

    size_t pos = 19;
    int millis = 0;
    if (at(text, pos, '.')) {
        const size_t first = ++pos;
        int scale = 100;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            millis += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        if (pos == first)
            return std::nullopt;
    }

    int offsetMinutes = 0;
    if (at(text, pos, 'Z')) {
        ++pos;
    } else if (at(text, pos, '+') || at(text, pos, '-')) {
        const int sign = text[pos] == '-' ? -1 : 1;
        int offsetHours = 0, offsetMins = 0;
        if (!digits(text, pos + 1, 2, offsetHours) || !at(text, pos + 3, ':') ||
            !digits(text, pos + 4, 2, offsetMins) || offsetHours > 23 || offsetMins > 59)
            return std::nullopt;
        offsetMinutes = sign * (offsetHours * 60 + offsetMins);
        pos += 6;
    } else {
        return std::nullopt;
    }
    if (pos != text.size())
        return std::nullopt;

    const qint64 seconds = daysFromCivil(year, month, day) * 86400 + hour * 3600 + minute * 60 +
                           second - offsetMinutes * 60;
    return seconds * 1000 + millis;
}

std::optional<QDateTime> parse(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    const std::optional<qint64> msecs = parseMSecs({utf8.constData(), size_t(utf8.size())});
    if (!msecs)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(*msecs, Qt::UTC);
}

} // namespace zorvik::InternetDateTime
