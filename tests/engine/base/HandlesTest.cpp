/*
 * Covers the callbacks and handles that must survive the death of the object they point to.
 * Delegate and Ref watch an owner derived from Lifetime without keeping it alive: a dead owner
 * turns a delegate call into a no-op with a default result, whereas dereferencing a dead Ref
 * throws. Multicast calls a list of delegates and has to tolerate listeners that change the list
 * or destroy themselves midway. The shared handles do own their target and must compare equal
 * across base types.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/base/Delegate.h"
#include "engine/base/Ref.h"
#include "engine/base/Shared.h"
#include "support/Testing.h"

namespace {
struct Listener : Lifetime {
    int calls = 0;
    int Answer() { return 42; }
    void Hit(int n) { calls += n; }
};

// Destroys itself from inside its own callback, as views closing on a button press do.
struct SelfDestroying : Lifetime {
    // Points at the unique_ptr that owns this very object, so resetting it runs the destructor
    // while Fire is still on the stack.
    std::unique_ptr<SelfDestroying>* slot = nullptr;
    // The counter lives outside the object, so the test can still read it after the object is
    // gone.
    int* calls = nullptr;
    void Fire(int) {
        ++*calls;
        slot->reset();  // `this` is gone after this line
    }
};
}  // namespace

TEST(Delegate, DeadOwnerDoesNothing) {
    auto owner = std::make_unique<Listener>();
    Delegate<int()> answer{owner.get(), &Listener::Answer};
    Delegate<void(int)> hit{owner.get(), &Listener::Hit};
    EXPECT_TRUE(answer);
    EXPECT_EQ(answer(), 42);
    hit(3);
    EXPECT_EQ(owner->calls, 3);
    owner.reset();
    EXPECT_FALSE(answer);
    EXPECT_EQ(answer(), 0);  // a default answer, no call
    hit(1);                  // harmless

    Listener a, b;
    // Equality means same owner and same method. The extra parentheses are needed because the
    // macro would split its arguments at the commas inside the braces.
    EXPECT_EQ((Delegate<void(int)>{&a, &Listener::Hit}), (Delegate<void(int)>{&a, &Listener::Hit}));
    EXPECT_FALSE((Delegate<void(int)>{&a, &Listener::Hit}) == (Delegate<void(int)>{&b, &Listener::Hit}));
    Delegate<void(int)> lambda{&a, [&a](int n) { a.calls += n * 10; }};
    Delegate<void(int)> copy = lambda;
    EXPECT_EQ(copy, lambda);
    // A lambda has no identity beyond its copies: a second one with the same text is a different
    // delegate and could not be used to remove the first.
    EXPECT_FALSE(lambda == (Delegate<void(int)>{&a, [&a](int n) { a.calls += n * 10; }}));
    copy(1);
    EXPECT_EQ(a.calls, 10);
}

TEST(Multicast, ListenersMayRemoveOrDestroyThemselvesDuringTheCall) {
    Multicast<void(int)> event;
    auto first = std::make_unique<Listener>();
    Listener last;
    int selfCalls = 0;
    auto self = std::make_unique<SelfDestroying>();
    self->slot = &self;
    self->calls = &selfCalls;
    event += {first.get(), &Listener::Hit};
    event += {self.get(), &SelfDestroying::Fire};
    // Removal works by equality, so a freshly built delegate finds the registered one. The remover
    // itself stays registered.
    Delegate<void(int)> remover{&last, [&](int) { event -= Delegate<void(int)>{&last, &Listener::Hit}; }};
    event += remover;
    event += {&last, &Listener::Hit};  // still called this time: the call walks a copy

    event(2);
    EXPECT_EQ(first->calls, 2);
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(last.calls, 2);

    first.reset();
    event(5);  // the destroyed owners are skipped and pruned
    EXPECT_EQ(selfCalls, 1);
    EXPECT_EQ(last.calls, 2);      // removed itself in the first call
    EXPECT_EQ(event.count(), 1u);  // only the remover is left
    EXPECT_FALSE(event.AddUnique(remover));
    // The remover is a lambda, but its owner is last, so removing by owner finds it without
    // needing an equal delegate.
    event.RemoveOwner(&last);
    EXPECT_TRUE(event.empty());
}

TEST(Ref, GoesFalseAndThrowsOnceTheTargetDies) {
    auto target = std::make_unique<Listener>();
    Ref<Listener> ref = target.get();
    Ref<Lifetime> base = ref;
    EXPECT_TRUE(ref);
    EXPECT_EQ(ref->Answer(), 42);
    EXPECT_EQ(base, ref);
    target.reset();
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref, nullptr);
    EXPECT_EQ(ref.get(), nullptr);
    // Access through a dead reference throws a catchable exception instead of touching freed
    // memory.
    EXPECT_THROW(ref->Answer(), NullReferenceException);
    EXPECT_THROW(*base, NullReferenceException);

    Shared<Listener> empty;
    EXPECT_THROW(empty->Answer(), NullReferenceException);
    Shared<Listener> shared = MakeShared<Listener>();
    WeakShared<Listener> weak = shared;
    EXPECT_EQ(weak.lock()->Answer(), 42);
    shared.reset();
    EXPECT_TRUE(weak.expired());
    // A weak handle does not keep its target alive, so once the last Shared is reset, lock gives
    // an empty handle.
    EXPECT_FALSE(weak.lock());
}

namespace {
struct FirstBase {
    virtual ~FirstBase() = default;
    int first = 1;
};
struct SecondBase {
    virtual ~SecondBase() = default;
    int second = 2;
};
// Both bases are polymorphic, so the second one lies at an offset and a raw address comparison
// would report a difference.
struct BothBases : FirstBase, SecondBase {};
}  // namespace

// A base that is not the first one sits at another address inside the object.
TEST(Handles, SharedOfABaseEqualsSharedOfTheDerivedObject) {
    Shared<BothBases> both = MakeShared<BothBases>();
    Shared<SecondBase> second = both;
    Shared<FirstBase> first = both;
    EXPECT_TRUE(second == both);
    EXPECT_TRUE(both == second);
    EXPECT_TRUE(first == both);
    EXPECT_FALSE(second == Shared<BothBases>(MakeShared<BothBases>()));
    // Two empty handles are equal whatever their types; the conversion must keep null as null and
    // not shift it by the base offset.
    EXPECT_TRUE(Shared<SecondBase>() == Shared<BothBases>());
    EXPECT_FALSE(second == Shared<BothBases>());
}
