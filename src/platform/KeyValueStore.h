#pragma once

#include <QString>
#include <QVariant>

namespace zorvik {

// A typed key-value store (the preferences store, the user defaults). Values are channel-like:
// null, bool, number, string, list and string-keyed map.
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual QVariant value(const QString& key) const = 0;
    virtual bool contains(const QString& key) const = 0;
    // Returns false when the value could not be persisted; the store keeps the previous value.
    virtual bool setValue(const QString& key, const QVariant& value) = 0;
    virtual bool remove(const QString& key) = 0;
};

} // namespace zorvik
