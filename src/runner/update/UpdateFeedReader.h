#pragma once

#include "ground/async/Clock.h"
#include "runner/update/UpdateFeed.h"

#include <QFuture>
#include <QNetworkAccessManager>
#include <QUrl>

#include <chrono>
#include <variant>

namespace zorvik {

// Fetches the update feed over HTTPS (plain http only on loopback, for tests). Redirects are
// followed only to HTTPS; the answer is capped in size and in its time all told.
class UpdateFeedReader {
public:
    // The feed, or a short text saying why there is none.
    using Result = std::variant<UpdateFeed, QString>;

    static constexpr std::chrono::milliseconds kDefaultTimeout{15000};
    static constexpr int kMaxRedirects = 3;

    explicit UpdateFeedReader(std::chrono::milliseconds timeout = kDefaultTimeout,
                              Clock& clock = Clock::system());
    virtual ~UpdateFeedReader() = default;

    virtual QFuture<Result> fetch(const QUrl& feed);

    static bool isAllowed(const QUrl& url);

private:
    std::chrono::milliseconds timeout_;
    Clock& clock_;
    QNetworkAccessManager network_;
};

} // namespace zorvik
