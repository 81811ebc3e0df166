#pragma once

#include "platform/KeyValueStore.h"

namespace zorvik {

// A store whose entries live in another store, each key with a fixed prefix in front: the App's
// preferences kept inside the user defaults, where the host reads some of them.
class PrefixedKeyValueStore : public KeyValueStore {
public:
    PrefixedKeyValueStore(KeyValueStore& inner, QString prefix)
        : inner_(inner), prefix_(std::move(prefix)) {}

    QVariant value(const QString& key) const override { return inner_.value(prefix_ + key); }
    bool contains(const QString& key) const override { return inner_.contains(prefix_ + key); }
    bool setValue(const QString& key, const QVariant& value) override {
        return inner_.setValue(prefix_ + key, value);
    }
    bool remove(const QString& key) override { return inner_.remove(prefix_ + key); }

private:
    KeyValueStore& inner_;
    QString prefix_;
};

} // namespace zorvik
