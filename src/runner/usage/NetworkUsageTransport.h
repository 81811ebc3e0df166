#pragma once

#include "runner/usage/UsageTransport.h"

#include <QSslConfiguration>

#include <memory>

class QNetworkAccessManager;

namespace zorvik {

// The usage request over Qt's network stack. A redirect the request's policy does not allow
// (to another origin) ends the request without data. The network objects are made on the first
// request, on the calling thread, and must be destroyed there.
class NetworkUsageTransport : public UsageTransport {
public:
    // `tls` replaces the system's TLS settings (tests trust their own certificate with it).
    explicit NetworkUsageTransport(std::optional<QSslConfiguration> tls = std::nullopt);
    ~NetworkUsageTransport() override;

    void get(const QNetworkRequest& request, Done done) override;

private:
    std::optional<QSslConfiguration> tls_;
    std::unique_ptr<QNetworkAccessManager> manager_;
};

} // namespace zorvik
