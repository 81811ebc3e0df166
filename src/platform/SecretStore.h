#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace zorvik {

// Small secrets kept by the desktop's secret store, one item per service name. Calls block on
// the store (and on a prompt it may show), so they are made from a worker, never the GUI thread.
class SecretStore {
public:
    virtual ~SecretStore() = default;

    // The item's bytes; none when there is no item, no store, or the item cannot be read.
    virtual std::optional<QByteArray> read(const QString& service) = 0;
    // Adds an item, replacing one of the same service. False when nothing could be stored.
    virtual bool write(const QString& service, const QString& label, const QByteArray& secret) = 0;
    // Deletes every item of the service. False when the store could not be asked.
    virtual bool remove(const QString& service) = 0;
};

} // namespace zorvik
