#include "app/core/utils/NoteParser.h"

#include <optional>
#include <utility>

namespace zorvik {

namespace {

// A match of one of the two note patterns: the span it covers and its capture.
struct PatternMatch {
    qsizetype start = 0;
    qsizetype end = 0;
    QStringView capture;
};

bool isLineTerminator(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\n' || u == u'\r' || u == u'\u2028' || u == u'\u2029';
}

qsizetype lineEnd(QStringView text, qsizetype from) {
    while (from < text.size() && !isLineTerminator(text[from]))
        ++from;
    return from;
}

// The first line that starts with exactly one "#" and holds at least one more character. The
// match runs to the end of the line; the capture is everything after the "#" (its leading blanks
// fall to the trim that every caller applies).
std::optional<PatternMatch> findTitleLine(QStringView text) {
    for (qsizetype start = 0; start < text.size();) {
        const qsizetype end = lineEnd(text, start);
        if (end - start >= 2 && text[start] == u'#' && text[start + 1] != u'#')
            return PatternMatch{start, end, text.sliced(start + 1, end - start - 1)};
        start = end + 1;
    }
    return std::nullopt;
}

// The first ">[" followed by one or more characters other than "]" and a "]"; it may span lines.
std::optional<PatternMatch> findTagPattern(QStringView text) {
    for (qsizetype start = text.indexOf(u">["); start >= 0;
         start = text.indexOf(u">[", start + 1)) {
        const qsizetype close = text.indexOf(u']', start + 2);
        if (close < 0)
            break;
        if (close > start + 2)
            return PatternMatch{start, close + 1, text.sliced(start + 2, close - start - 2)};
    }
    return std::nullopt;
}

// ECMAScript's trim: its white space (with U+FEFF, the byte-order mark) and line terminators,
// which differ from QChar::isSpace (that also takes U+0085 and leaves U+FEFF).
bool isEcmaScriptSpace(QChar c) {
    const char16_t u = c.unicode();
    return u == u'\t' || u == u'\v' || u == u'\f' || u == u'\uFEFF' || isLineTerminator(c) ||
           c.category() == QChar::Separator_Space;
}

QStringView trimmed(QStringView text) {
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isEcmaScriptSpace(text[begin]))
        ++begin;
    while (end > begin && isEcmaScriptSpace(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString withoutSpan(QStringView text, const PatternMatch& match) {
    QString rest = text.first(match.start).toString();
    rest += text.sliced(match.end);
    return rest;
}

QStringList splitTags(QStringView list) {
    QStringList tags;
    for (QStringView piece : list.split(u',')) {
        piece = trimmed(piece);
        if (!piece.isEmpty())
            tags.append(piece.toString());
    }
    return tags;
}

} // namespace

NoteParser::NoteParser(Clock& clock) : clock_(clock) {}

ParsedNote NoteParser::parse(const QString& text) const {
    ParsedNote parsed;
    parsed.content = text;
    if (const auto title = findTitleLine(text)) {
        parsed.title = trimmed(title->capture).toString();
        parsed.content = trimmed(withoutSpan(text, *title)).toString();
    }
    if (const auto tagLine = findTagPattern(text)) {
        parsed.tags = splitTags(tagLine->capture);
        if (const auto inContent = findTagPattern(parsed.content))
            parsed.content = withoutSpan(parsed.content, *inContent);
        parsed.content = trimmed(parsed.content).toString();
    }
    if (parsed.title.isEmpty())
        parsed.title = generateDefaultTitle();
    return parsed;
}

QString NoteParser::generateDefaultTitle() const {
    const QDateTime now = clock_.localNow();
    const QDate date = now.date();
    const QTime time = now.time();
    const int hour = time.hour();
    const int hour12 = hour > 12 ? hour - 12 : (hour == 0 ? 12 : hour);
    const QChar zero = u'0';
    return QStringLiteral("Title %1/%2/%3 at %4:%5 %6")
        .arg(date.day(), 2, 10, zero)
        .arg(date.month(), 2, 10, zero)
        .arg(date.year())
        .arg(hour12)
        .arg(time.minute(), 2, 10, zero)
        .arg(hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

} // namespace zorvik
