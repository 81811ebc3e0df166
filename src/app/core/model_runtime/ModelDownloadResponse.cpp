#include "app/core/model_runtime/ModelDownloadResponse.h"

#include <QNetworkReply>
#include <QRegularExpression>

namespace zorvik {

namespace {

std::optional<qint64> parseCount(const QByteArray& text) {
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return text.toLongLong();
}

} // namespace

ModelDownloadResponse ModelDownloadResponse::of(const QNetworkReply& reply) {
    ModelDownloadResponse response;
    response.status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.hasRawHeader("Content-Length")) {
        response.lengthText = reply.rawHeader("Content-Length").trimmed();
        response.length = parseCount(response.lengthText);
        response.invalidLength = !response.length;
        response.conflictingFraming = reply.hasRawHeader("Transfer-Encoding");
    }
    const QByteArray encoding = reply.rawHeader("Content-Encoding").trimmed();
    if (!encoding.isEmpty() && encoding.compare("identity", Qt::CaseInsensitive) != 0)
        response.encoding = encoding;

    static const QRegularExpression range(QStringLiteral(R"(^bytes (\d+)-(\d+)/(\d+|\*)$)"));
    const QRegularExpressionMatch match =
        range.match(QString::fromLatin1(reply.rawHeader("Content-Range").trimmed()));
    if (match.hasMatch()) {
        response.rangeStart = parseCount(match.captured(1).toLatin1()).value_or(-1);
        response.rangeTotal = parseCount(match.captured(3).toLatin1()).value_or(-1);
    }

    const QByteArray etag = reply.rawHeader("ETag").trimmed();
    // A weak ETag may not be used to continue a body (If-Range needs a strong one).
    response.validator = !etag.isEmpty() && !etag.startsWith("W/")
                             ? etag
                             : reply.rawHeader("Last-Modified").trimmed();
    return response;
}

std::optional<qint64> ModelDownloadResponse::fileSize() const {
    if (status == 206)
        return rangeTotal >= 0 ? std::optional<qint64>(rangeTotal) : std::nullopt;
    return length;
}

} // namespace zorvik
