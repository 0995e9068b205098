/*
 * Tests helpers that recover an owning or weak pointer from a raw pointer through
 * enable_shared_from_this on a base class, typed as the derived class. The tests also cover
 * weakly, which binds a member function or a lambda to a weak reference so the call runs only
 * while the object is alive. An object that no shared_ptr owns has no strong self and an empty
 * weak one.
 */
#include "platform/foundation/SelfPointers.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// Shared-from-this is enabled on the base, as on views and view controllers.
class Base : public std::enable_shared_from_this<Base> {
public:
    virtual ~Base() = default;
};

class Screen : public Base {
public:
    std::vector<std::string> heard;
    void didTap() { heard.push_back("tap"); }
    void didChoose(const std::string& item, int index) {
        heard.push_back(item + " " + std::to_string(index));
    }
    int count() const { return static_cast<int>(heard.size()); }
};

} // namespace

TEST(SelfPointersTest, TheStrongSelfIsTheObjectTypedAsItsOwnClassAndSharesItsOwnership) {
    const auto screen = std::make_shared<Screen>();
    const auto self = foundation::strongSelf(screen.get());
    // decltype shows the result is typed as Screen, not Base. The const comes from the const auto
    // declaration.
    static_assert(std::is_same_v<decltype(self), const std::shared_ptr<Screen>>);
    EXPECT_EQ(self, screen);
    // A count of 2 means self shares screen's control block instead of making a second owner.
    EXPECT_EQ(screen.use_count(), 2);

    const Screen* reader = screen.get();
    const auto constSelf = foundation::strongSelf(reader);
    // A const raw pointer yields shared_ptr<const Screen>, so only const members such as count can
    // be called through it.
    static_assert(std::is_same_v<decltype(constSelf), const std::shared_ptr<const Screen>>);
    EXPECT_EQ(constSelf->count(), 0);
}

TEST(SelfPointersTest, TheWeakSelfKeepsNothingAlive) {
    auto screen = std::make_shared<Screen>();
    const std::weak_ptr<Screen> weak = foundation::weakSelf(screen.get());
    EXPECT_EQ(weak.lock(), screen);
    screen.reset();
    EXPECT_TRUE(weak.expired());
}

TEST(SelfPointersTest, AWeakCallReachesTheObjectWithItsArgumentsUntilTheObjectIsGone) {
    auto screen = std::make_shared<Screen>();
    const std::weak_ptr<Screen> watch = screen;
    const std::function<void()> tap = foundation::weakly(screen.get(), &Screen::didTap);
    const std::function<void(const std::string&, int)> choose =
        foundation::weakly(screen.get(), &Screen::didChoose);
    const std::function<void(int)> byLambda = foundation::weakly(
        screen.get(), [](Screen& self, int index) { self.didChoose("lambda", index); });

    tap();
    choose("frame", 3);
    byLambda(7);
    EXPECT_EQ(screen->heard, (std::vector<std::string>{"tap", "frame 3", "lambda 7"}));

    // The calls hold the object weakly: it goes when its owner lets go, and the
    // calls then do nothing.
    screen.reset();
    EXPECT_TRUE(watch.expired());
    // After the object is gone, each call must return quietly without touching freed memory.
    tap();
    choose("frame", 4);
    byLambda(8);
}

TEST(SelfPointersTest, AnObjectNoSharedPointerOwnsHasNoStrongSelfAndAnEmptyWeakOne) {
    Screen unowned;
    // shared_from_this on an object with no owner throws std::bad_weak_ptr, and strongSelf lets
    // that exception through.
    EXPECT_THROW(foundation::strongSelf(&unowned), std::bad_weak_ptr);
    EXPECT_TRUE(foundation::weakSelf(&unowned).expired());
    // The call built on an unowned object does nothing, so heard stays empty.
    foundation::weakly(&unowned, &Screen::didTap)();
    EXPECT_TRUE(unowned.heard.empty());
}
