#pragma once

#include "platform/SecretStore.h"

#include <atomic>

namespace zorvik {

// Items in the Secret Service of the desktop session (the keyring), through libsecret, under a
// schema of our own whose one attribute is the service name. Without a Secret Service nothing is
// kept: reads find nothing, writes fail and say so once in the log; there is no file fallback.
class LibsecretSecretStore : public SecretStore {
public:
    std::optional<QByteArray> read(const QString& service) override;
    bool write(const QString& service, const QString& label, const QByteArray& secret) override;
    bool remove(const QString& service) override;

private:
    void reportUnavailable(const char* operation, const char* reason);

    std::atomic<bool> reported_{false};
};

} // namespace zorvik
