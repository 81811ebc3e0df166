/*
 * Checks ServiceContainer, a registry keyed by type and an optional tag. lazyPut stores a factory
 * that runs on the first find, and a later lazyPut for the same key does not replace it. put and
 * putPermanent register objects; between beginRoute and endRoute, registrations belong to that
 * route, and disposeRoute destroys them. Permanent objects survive both disposeRoute and remove
 * unless removal is forced, while a lazy factory survives disposal and builds again on the next
 * find. The container destroys its objects in reverse order of registration.
 */
#include "app/core/di/ServiceContainer.h"

#include <gtest/gtest.h>

using namespace zorvik;

namespace {

// Adds one to the shared counter on destruction, so the tests can count how many objects the
// container has released.
struct Counter {
    explicit Counter(int* destroyed) : destroyed(destroyed) {}
    ~Counter() { ++*destroyed; }
    int* destroyed;
};

struct Other {};

} // namespace

TEST(ServiceContainerTest, LazyRegistrationBuildsOnceOnFirstFind) {
    ServiceContainer c;
    int built = 0, destroyed = 0;
    c.lazyPut<Counter>([&] {
        ++built;
        return std::make_shared<Counter>(&destroyed);
    });
    EXPECT_TRUE(c.isRegistered<Counter>());
    EXPECT_EQ(built, 0);
    Counter& first = c.find<Counter>();
    EXPECT_EQ(&first, &c.find<Counter>());
    EXPECT_EQ(built, 1);
    // A second lazy registration does not replace the first.
    c.lazyPut<Counter>([&] { return std::make_shared<Counter>(&destroyed); });
    EXPECT_EQ(&first, &c.find<Counter>());
}

TEST(ServiceContainerTest, FindOfAnUnknownTypeThrowsAndTryFindIsNull) {
    ServiceContainer c;
    // find throws out_of_range for a type never registered, while tryFind returns nullptr.
    EXPECT_THROW(c.find<Other>(), std::out_of_range);
    EXPECT_EQ(c.tryFind<Other>(), nullptr);
    c.put(std::make_shared<Other>(), false, "tagged");
    // A tag keeps entries apart: the tagged Other cannot be found by the untagged key.
    EXPECT_FALSE(c.isRegistered<Other>());
    EXPECT_TRUE(c.isRegistered<Other>("tagged"));
}

TEST(ServiceContainerTest, PermanentServicesSurviveRemovalAndRouteDisposal) {
    ServiceContainer c;
    int destroyed = 0;
    c.beginRoute("/");
    c.putPermanent(std::make_shared<Counter>(&destroyed));
    c.put(std::make_shared<Counter>(&destroyed), false, "routed");
    c.endRoute();
    // A permanent service refuses a plain remove, which returns false.
    EXPECT_FALSE(c.remove<Counter>());
    c.disposeRoute("/");
    // Disposing "/" destroys only the routed Counter, so the count is 1; the permanent one stays.
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(c.isRegistered<Counter>());
    EXPECT_FALSE(c.isRegistered<Counter>("routed"));
    // put on a key held by a permanent service throws logic_error; the refused object is destroyed
    // once its temporary shared_ptr goes.
    EXPECT_THROW(c.put(std::make_shared<Counter>(&destroyed)), std::logic_error);
    EXPECT_TRUE(c.remove<Counter>({}, true));
    EXPECT_EQ(destroyed, 3); // the refused one and the forced removal
}

TEST(ServiceContainerTest, DisposingARouteDropsItsLazyObjectsButKeepsTheirFactories) {
    ServiceContainer c;
    int built = 0, destroyed = 0;
    c.beginRoute("/");
    c.lazyPut<Counter>([&] {
        ++built;
        return std::make_shared<Counter>(&destroyed);
    });
    c.endRoute();
    c.find<Counter>();
    // Disposing a different route leaves the object built under "/" alone.
    c.disposeRoute("/other");
    EXPECT_EQ(destroyed, 0);
    c.disposeRoute("/");
    EXPECT_EQ(destroyed, 1);
    c.find<Counter>();
    // The factory survived disposal, so this find builds a second object.
    EXPECT_EQ(built, 2);
}

TEST(ServiceContainerTest, ServicesGoInReverseOrderOfRegistration) {
    std::vector<int> order;
    struct Tracked {
        std::vector<int>* order;
        int id;
        ~Tracked() { order->push_back(id); }
    };
    {
        ServiceContainer c;
        c.put(std::make_shared<Tracked>(Tracked{&order, 1}), true, "a");
        c.put(std::make_shared<Tracked>(Tracked{&order, 2}), false, "b");
        // Building each Tracked temporary and copying it into make_shared pushed ids as the
        // temporaries died. Clearing leaves only the destructions done by the container.
        order.clear(); // the temporaries above
    }
    // Tag "b" was registered last and goes first, even though "a" is the permanent one.
    EXPECT_EQ(order, (std::vector<int>{2, 1}));
}
