#pragma once

#include "ground/async/Clock.h"
#include "runner/usage/UsageTransport.h"

#include <QSslConfiguration>

#include <memory>

class QNetworkAccessManager;

namespace zorvik {

// The usage request over Qt's network stack. A redirect the request's policy does not allow
// (to another origin) ends the request without data; so does an answer that is not over within
// the request's transfer time-out, all told, or whose body passes kMaxBody. The network objects
// are made on the first request, on the calling thread, and must be destroyed there.
class NetworkUsageTransport : public UsageTransport {
public:
    // A usage answer is a few hundred bytes.
    static constexpr qint64 kMaxBody = 1024 * 1024;

    // `tls` replaces the system's TLS settings (tests trust their own certificate with it).
    explicit NetworkUsageTransport(std::optional<QSslConfiguration> tls = std::nullopt,
                                   Clock& clock = Clock::system());
    ~NetworkUsageTransport() override;

    void get(const QNetworkRequest& request, Done done) override;

private:
    std::optional<QSslConfiguration> tls_;
    Clock& clock_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};

} // namespace zorvik
