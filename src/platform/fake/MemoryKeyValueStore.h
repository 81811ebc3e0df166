#pragma once

#include "platform/KeyValueStore.h"

#include <QVariantMap>

namespace zorvik {

class MemoryKeyValueStore : public KeyValueStore {
public:
    QVariant value(const QString& key) const override { return values.value(key); }
    bool contains(const QString& key) const override { return values.contains(key); }
    bool setValue(const QString& key, const QVariant& value) override {
        if (failWrites)
            return false;
        values.insert(key, value);
        return true;
    }
    bool remove(const QString& key) override {
        if (failWrites)
            return false;
        values.remove(key);
        return true;
    }

    QVariantMap values;
    bool failWrites = false;
};

} // namespace zorvik
