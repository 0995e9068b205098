/*
 * Tests a notification center where observers register by name, with an empty name matching every
 * name, plus an optional sender filter. Posts deliver a Notification that carries an object and a
 * sender. The suite covers delivery order, sender filtering, observers added or removed during a
 * post, nested posts, posts from many threads and the shared default instance. Each test gets a
 * fresh center from the fixture, and observers made by record append their label to calls, so the
 * order of delivery can be compared exactly.
 */
#include "platform/foundation/NotificationCenter.h"

#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace foundation {
namespace {

struct IndexPath {
    int section = 0;
    int item = 0;
};

class NotificationCenterTest : public ::testing::Test {
protected:
    NotificationCenter center;
    std::vector<std::string> calls;

    // The callback captures this, so it appends to this fixture's calls and must not outlive the
    // fixture.
    NotificationCenter::Callback record(std::string label) {
        return [this, label](const Notification&) {
            calls.push_back(label);
        };
    }
};

TEST_F(NotificationCenterTest, ObserversRunInRegistrationOrderForTheirName) {
    center.addObserver("DidSelectFrame", nullptr, record("first"));
    center.addObserver("ImageDeletedAnimated", nullptr, record("other name"));
    // The empty-name observer gets every post, so it runs between "first" and "second" in
    // registration order. "other name" is skipped because its name differs.
    center.addObserver("", nullptr, record("any name"));
    center.addObserver("DidSelectFrame", nullptr, record("second"));

    center.post("DidSelectFrame");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "any name", "second"}));
}

TEST_F(NotificationCenterTest, ObjectArrivesAndIdentifiesTheSender) {
    const auto chosen = std::make_shared<IndexPath>(IndexPath{0, 3});
    const auto other = std::make_shared<IndexPath>(IndexPath{0, 4});
    std::vector<int> seenItems;
    center.addObserver("DidSelectFrame", nullptr, [&](const Notification& notification) {
        const auto indexPath = notification.objectAs<IndexPath>();
        seenItems.push_back(indexPath ? indexPath->item : -1);
        // Asking for a type the object does not hold gives an empty result rather than throwing.
        EXPECT_FALSE(notification.objectAs<std::string>());
    });
    // This observer fires only when the exact chosen pointer is the sender. Posting other or
    // nothing reaches only the unfiltered observer, which yields seenItems 4, 3, -1 while calls
    // gets a single entry.
    center.addObserver("DidSelectFrame", chosen, record("only chosen"));

    center.post("DidSelectFrame", other);
    center.post("DidSelectFrame", chosen);
    center.post("DidSelectFrame");
    EXPECT_EQ(seenItems, (std::vector<int>{4, 3, -1}));
    EXPECT_EQ(calls, std::vector<std::string>{"only chosen"});
}

TEST_F(NotificationCenterTest, SenderFilterOfAReleasedObjectMatchesNothing) {
    auto sender = std::make_shared<IndexPath>();
    center.addObserver("", sender, record("filtered"));
    // Once the sender is released, the filter matches neither a new object nor a post with no
    // object.
    sender.reset();
    center.post("x", std::make_shared<IndexPath>());
    center.post("x");
    EXPECT_TRUE(calls.empty());
}

TEST_F(NotificationCenterTest, ValueObjectsTravelWithoutIdentity) {
    std::string seen;
    center.addObserver("ImageDeletedAnimated", nullptr, [&](const Notification& notification) {
        seen = std::any_cast<std::string>(notification.object);
        // The Notification is built by hand with a plain string object and a null sender, so the
        // object arrives without any identity to filter on.
        EXPECT_FALSE(notification.sender);
    });
    center.post(Notification{"ImageDeletedAnimated", std::string("asset"), nullptr});
    EXPECT_EQ(seen, "asset");
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringAPostIsNotCalled) {
    ObserverToken second;
    center.addObserver("n", nullptr, [&](const Notification&) {
        calls.push_back("first");
        // The first observer removes the second before delivery reaches it, so "second" is silent
        // even during the first post.
        center.removeObserver(second);
    });
    second = center.addObserver("n", nullptr, record("second"));
    center.post("n");
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first"}));
}

TEST_F(NotificationCenterTest, ObserverAddedDuringAPostWaitsForTheNext) {
    bool added = false;
    center.addObserver("n", nullptr, [&](const Notification&) {
        calls.push_back("adder");
        if (!added) {
            added = true;
            // The observer added mid-post is skipped for the rest of that post and runs from the
            // next post on.
            center.addObserver("n", nullptr, record("late"));
        }
    });
    center.post("n");
    EXPECT_EQ(calls, std::vector<std::string>{"adder"});
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"adder", "adder", "late"}));
}

TEST_F(NotificationCenterTest, RemovedObserverStaysSilentAndRemovingTwiceIsHarmless) {
    const auto token = center.addObserver("n", nullptr, record("removed"));
    center.addObserver("n", nullptr, [&](const Notification&) {
        calls.push_back("kept");
        // A post made from inside a callback reaches the observers of the nested name, so posting
        // must be reentrant.
        center.post("nested");
    });
    center.addObserver("nested", nullptr, record("nested"));
    center.removeObserver(token);
    // Removing the same token twice, or removing a default token, must do nothing.
    center.removeObserver(token);
    center.removeObserver(ObserverToken{});
    center.post("n");
    EXPECT_EQ(calls, (std::vector<std::string>{"kept", "nested"}));
}

TEST_F(NotificationCenterTest, PostsFromManyThreadsReachTheObserver) {
    std::atomic<int> count = 0;
    center.addObserver("n", nullptr, [&](const Notification&) { ++count; });
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                // Each thread adds and removes its own no-op observer around every post, so
                // registration races with delivery. The shared counter must still see 4 × 500 =
                // 2000 posts.
                const auto token = center.addObserver("n", nullptr, [](const Notification&) {});
                center.post("n");
                center.removeObserver(token);
            }
        });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(count, 2000);
}

TEST(NotificationCenterDefaultTest, DefaultCenterIsOneObject) {
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
}

} // namespace
} // namespace foundation
