#include "app/features/clipboard_history/domain/UrlDetector.h"

#include <QUrl>

namespace zorvik {
namespace {

bool isSchemeChar(QChar c, bool first) {
    const bool alpha = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (first)
        return alpha;
    return alpha || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// The host of "scheme://[userinfo@]host[:port]..." or an empty string.
QString hostOf(const QString& text) {
    const qsizetype colon = text.indexOf(':');
    if (colon <= 0)
        return {};
    for (qsizetype i = 0; i < colon; ++i)
        if (!isSchemeChar(text[i], i == 0))
            return {};
    if (!text.mid(colon + 1).startsWith(QLatin1String("//")))
        return {};
    const qsizetype start = colon + 3;
    qsizetype end = start;
    while (end < text.size() && text[end] != '/' && text[end] != '?' && text[end] != '#')
        ++end;
    QString authority = text.mid(start, end - start);
    authority = authority.mid(authority.lastIndexOf('@') + 1);
    if (authority.startsWith('['))
        return authority.left(authority.indexOf(']') + 1);
    return authority.left(authority.indexOf(':') < 0 ? authority.size() : authority.indexOf(':'));
}

} // namespace

bool UrlDetector::isUrl(const QString& text) const {
    if (text.isEmpty())
        return false;
    const QString host = hostOf(text);
    if (host.isEmpty())
        return false;
    for (QChar c : host)
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return false; // no host has blanks: such text is prose that starts like a link
    // Tolerant: characters a URI would escape in its path or query (brackets, blanks, a stray
    // percent sign) do not make a link text.
    const QUrl url(text, QUrl::TolerantMode);
    return url.isValid() && !url.host().isEmpty();
}

} // namespace zorvik
