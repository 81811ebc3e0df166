#pragma once

#include "platform/SecretStore.h"

#include <QHash>

#include <mutex>

namespace zorvik {

// A secret store in memory for tests; safe to use from a worker and the test at once.
class MemorySecretStore : public SecretStore {
public:
    std::optional<QByteArray> read(const QString& service) override {
        std::lock_guard lock(mutex_);
        ++reads_;
        const auto it = items_.constFind(service);
        return it == items_.cend() ? std::nullopt : std::optional(*it);
    }
    bool write(const QString& service, const QString&, const QByteArray& secret) override {
        std::lock_guard lock(mutex_);
        if (unavailable_)
            return false;
        items_.insert(service, secret);
        return true;
    }
    bool remove(const QString& service) override {
        std::lock_guard lock(mutex_);
        items_.remove(service);
        return !unavailable_;
    }

    std::optional<QByteArray> item(const QString& service) const {
        std::lock_guard lock(mutex_);
        const auto it = items_.constFind(service);
        return it == items_.cend() ? std::nullopt : std::optional(*it);
    }
    void setItem(const QString& service, const QByteArray& secret) {
        std::lock_guard lock(mutex_);
        items_.insert(service, secret);
    }
    // Like a desktop without a secret service: nothing can be stored.
    void setUnavailable(bool unavailable) {
        std::lock_guard lock(mutex_);
        unavailable_ = unavailable;
    }
    int reads() const {
        std::lock_guard lock(mutex_);
        return reads_;
    }

private:
    mutable std::mutex mutex_;
    QHash<QString, QByteArray> items_;
    bool unavailable_ = false;
    int reads_ = 0;
};

} // namespace zorvik
