#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QNetworkReply;

namespace zorvik {

// What one HTTP answer of a model download says about its body, read from the raw headers so
// that a negative or unparsable length is seen rather than taken for none.
struct ModelDownloadResponse {
    int status = 0;
    // Content-Length: absent (nullopt), or a count of bytes; invalid when unparsable.
    std::optional<qint64> length;
    bool invalidLength = false;
    // Transfer-Encoding beside a Content-Length: the two disagree on where the body ends.
    bool conflictingFraming = false;
    QByteArray lengthText;
    // Content-Encoding other than identity, empty when none.
    QByteArray encoding;
    // Content-Range of a 206: where the body starts, and the full size (-1 when not given).
    qint64 rangeStart = -1;
    qint64 rangeTotal = -1;
    // The validator to continue this body with: a strong ETag, else Last-Modified.
    QByteArray validator;

    static ModelDownloadResponse of(const QNetworkReply& reply);

    // The full size of the file, when the answer states it.
    std::optional<qint64> fileSize() const;
};

} // namespace zorvik
