#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace zorvik {

// One engine's registry of services. Lazy registrations build their object on first find;
// objects registered for a route are dropped when that route is disposed, permanent ones only
// when the container goes.
class ServiceContainer {
public:
    template <typename T> using Factory = std::function<std::shared_ptr<T>()>;

    ServiceContainer() = default;
    ServiceContainer(const ServiceContainer&) = delete;
    ServiceContainer& operator=(const ServiceContainer&) = delete;
    ~ServiceContainer();

    // Registers a built object, replacing a non-permanent registration of the same type and tag.
    template <typename T>
    T& put(std::shared_ptr<T> object, bool permanent = false, const QString& tag = {}) {
        T& ref = *object;
        insert(
            key<T>(tag),
            Entry{std::static_pointer_cast<void>(std::move(object)), {}, permanent, currentRoute_});
        return ref;
    }

    template <typename T> T& putPermanent(std::shared_ptr<T> object, const QString& tag = {}) {
        return put<T>(std::move(object), true, tag);
    }

    // Registers a factory; does nothing when the type and tag are registered already.
    template <typename T> void lazyPut(Factory<T> factory, const QString& tag = {}) {
        const Key k = key<T>(tag);
        if (entries_.count(k))
            return;
        insert(k, Entry{nullptr, [factory] { return std::static_pointer_cast<void>(factory()); },
                        false, currentRoute_});
    }

    template <typename T> bool isRegistered(const QString& tag = {}) const {
        return entries_.count(key<T>(tag)) != 0;
    }

    // Throws std::out_of_range when nothing of that type and tag is registered.
    template <typename T> T& find(const QString& tag = {}) {
        return *static_cast<T*>(resolve(key<T>(tag)).get());
    }

    template <typename T> std::shared_ptr<T> findShared(const QString& tag = {}) {
        return std::static_pointer_cast<T>(resolve(key<T>(tag)));
    }

    template <typename T> T* tryFind(const QString& tag = {}) {
        return isRegistered<T>(tag) ? &find<T>(tag) : nullptr;
    }

    // Removes the registration; a permanent one only with force. Returns whether it was removed.
    template <typename T> bool remove(const QString& tag = {}, bool force = false) {
        return erase(key<T>(tag), force);
    }

    // Registrations made between beginRoute and endRoute belong to that route.
    void beginRoute(const QString& route) { currentRoute_ = route; }
    void endRoute() { currentRoute_.clear(); }
    // Drops the objects of non-permanent registrations made for the route; lazy ones can be
    // built again on the next find.
    void disposeRoute(const QString& route);

private:
    struct Key {
        std::type_index type;
        QString tag;
        bool operator<(const Key& o) const { return type != o.type ? type < o.type : tag < o.tag; }
    };
    struct Entry {
        std::shared_ptr<void> object;
        std::function<std::shared_ptr<void>()> factory;
        bool permanent = false;
        QString route;
    };

    template <typename T> static Key key(const QString& tag) { return Key{typeid(T), tag}; }

    void insert(const Key& k, Entry entry);
    std::shared_ptr<void> resolve(const Key& k);
    bool erase(const Key& k, bool force);

    std::map<Key, Entry> entries_;
    std::vector<Key> order_; // registration order, so objects go in reverse
    QString currentRoute_;
};

} // namespace zorvik
