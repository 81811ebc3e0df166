/*
 * Keeps registrations in a map keyed by type and tag, plus a vector of keys in registration order.
 * insert appends to both, erase removes from both, and teardown walks the vector backwards so the
 * newest objects go first. Lazy entries build their object in resolve on first use and keep it
 * from then on.
 */
#include "app/core/di/ServiceContainer.h"

#include <algorithm>

namespace zorvik {

ServiceContainer::~ServiceContainer() {
    // Later services may depend on earlier ones: release them first.
    while (!order_.empty()) {
        const Key k = order_.back();
        order_.pop_back();
        auto it = entries_.find(k);
        if (it != entries_.end()) {
            // The object is moved out and the entry erased before the object is released, so a
            // destructor that reaches the container sees no half-removed entry.
            std::shared_ptr<void> object = std::move(it->second.object);
            entries_.erase(it);
            object.reset();
        }
    }
}

void ServiceContainer::insert(const Key& k, Entry entry) {
    auto it = entries_.find(k);
    if (it != entries_.end()) {
        // Replacing a permanent registration throws. A non-permanent one is erased first, so its
        // key leaves order_ and the new key is appended at the end.
        if (it->second.permanent)
            throw std::logic_error("a permanent service is registered under this type already");
        erase(k, false);
    }
    entries_.emplace(k, std::move(entry));
    order_.push_back(k);
}

std::shared_ptr<void> ServiceContainer::resolve(const Key& k) {
    auto it = entries_.find(k);
    if (it == entries_.end())
        throw std::out_of_range(std::string("service not registered: ") + k.type.name());
    if (!it->second.object) {
        std::shared_ptr<void> object = it->second.factory();
        // The factory may have registered other services; look the entry up again.
        it = entries_.find(k);
        if (it == entries_.end())
            throw std::out_of_range(std::string("service removed while built: ") + k.type.name());
        it->second.object = std::move(object);
    }
    return it->second.object;
}

bool ServiceContainer::erase(const Key& k, bool force) {
    auto it = entries_.find(k);
    if (it == entries_.end() || (it->second.permanent && !force))
        return false;
    std::shared_ptr<void> object = std::move(it->second.object);
    entries_.erase(it);
    // Removes every occurrence of the key; two keys are equal when neither orders before the
    // other.
    order_.erase(std::remove_if(order_.begin(), order_.end(),
                                [&](const Key& o) { return !(o < k) && !(k < o); }),
                 order_.end());
    object.reset(); // after the map is consistent, so a destructor may use the container
    return true;
}

void ServiceContainer::disposeRoute(const QString& route) {
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        auto entry = entries_.find(*it);
        if (entry == entries_.end() || entry->second.permanent || entry->second.route != route)
            continue;
        // Lazy entries keep their factory and lose only the object, so the next find builds it
        // again. Entries without a factory are erased outright.
        if (entry->second.factory) {
            std::shared_ptr<void> object = std::move(entry->second.object);
            object.reset();
        } else {
            erase(*it, false);
            return disposeRoute(route); // order_ changed under the iterator
        }
    }
}

} // namespace zorvik
