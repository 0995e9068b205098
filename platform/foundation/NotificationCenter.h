//===- platform/foundation/NotificationCenter.h - Named broadcasts ---------===//
//
// A notification is a name plus an optional object. The object travels as a
// std::any and is usually a shared object (std::shared_ptr<IndexPath>, a
// dictionary holding an asset); when it is, the poster's pointer also gives the
// notification its sender identity, which observers may filter on. A value
// object (posted through post(Notification)) has no identity unless the poster
// sets `sender` itself.
//
// Observers are called synchronously on the posting thread, in the order they
// were added. An observer removed while a post is running is not called by it
// any more; an observer added while a post is running waits for the next post.
// Observers may post, add and remove from inside their callback. All operations
// are thread-safe.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

struct Notification {
    std::string name;
    std::any object;
    // Identity of the object for observers that filter by sender; empty for none.
    std::shared_ptr<const void> sender;

    // The object as a shared T, or null when it holds something else; T is the
    // very type posted (a shared_ptr<const X> is read as objectAs<const X>).
    template <typename T> std::shared_ptr<T> objectAs() const {
        if (const auto* shared = std::any_cast<std::shared_ptr<T>>(&object))
            return *shared;
        return nullptr;
    }
};

// Identifies one registration for removeObserver(); a default token names none.
struct ObserverToken {
    std::uint64_t id = 0;
    friend bool operator==(const ObserverToken&, const ObserverToken&) = default;
};

class NotificationCenter {
public:
    using Callback = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // An empty name observes every name; a null sender observes every sender. A
    // sender filter holds its object weakly and matches nothing once it is gone.
    ObserverToken addObserver(std::string name, std::shared_ptr<const void> sender,
                              Callback callback);
    // Removing a token twice, or a default token, does nothing.
    void removeObserver(ObserverToken token);

    void post(Notification notification);
    void post(std::string name) { post(Notification{std::move(name), {}, nullptr}); }
    template <typename T> void post(std::string name, std::shared_ptr<T> object) {
        std::shared_ptr<const void> sender = object;
        post(Notification{std::move(name), std::move(object), std::move(sender)});
    }

private:
    struct Observer;

    std::mutex m_mutex;
    std::uint64_t m_lastId = 0;
    std::vector<std::shared_ptr<Observer>> m_observers;
};

} // namespace foundation
