#pragma once

#include <QByteArray>
#include <QNetworkRequest>

#include <functional>
#include <optional>

namespace zorvik {

// Sends the usage request. Used on the provider's worker only; the answer comes back there too.
class UsageTransport {
public:
    struct Response {
        std::optional<int> status;      // the HTTP status; none when no HTTP answer came
        std::optional<QByteArray> body; // none when the request produced no data
    };
    using Done = std::function<void(const Response&)>;

    virtual ~UsageTransport() = default;

    // `done` runs exactly once, later, on the calling thread.
    virtual void get(const QNetworkRequest& request, Done done) = 0;
};

} // namespace zorvik
