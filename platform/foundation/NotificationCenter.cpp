/*
 * Keeps registered observers in a vector under a mutex. post copies the vector, then calls each
 * matching, still-active observer outside the lock, so callbacks can add, remove and post without
 * deadlocking.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>
#include <atomic>

namespace foundation {

struct NotificationCenter::Observer {
    std::uint64_t id;
    std::string name;
    bool filtersBySender;
    std::weak_ptr<const void> sender;
    Callback callback;
    // Cleared on removal, so a post already holding this observer skips it.
    std::atomic<bool> active = true;

    bool matches(const Notification& notification) const {
        if (!name.empty() && name != notification.name)
            return false;
        if (!filtersBySender)
            return true;
        const auto wanted = sender.lock();
        // Compares control blocks both ways rather than pointers, so any shared_ptr that shares
        // ownership with the watched object matches; an expired sender matches nothing.
        return wanted && !wanted.owner_before(notification.sender) &&
               !notification.sender.owner_before(wanted);
    }
};

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter center;
    return center;
}

ObserverToken NotificationCenter::addObserver(std::string name, std::shared_ptr<const void> sender,
                                              Callback callback) {
    std::lock_guard lock(m_mutex);
    auto observer = std::make_shared<Observer>();
    // Ids start at 1, so a default token with id 0 never finds an observer.
    observer->id = ++m_lastId;
    observer->name = std::move(name);
    observer->filtersBySender = sender != nullptr;
    observer->sender = sender;
    observer->callback = std::move(callback);
    m_observers.push_back(observer);
    return ObserverToken{observer->id};
}

void NotificationCenter::removeObserver(ObserverToken token) {
    std::lock_guard lock(m_mutex);
    const auto found = std::find_if(m_observers.begin(), m_observers.end(),
                                    [&](const auto& observer) { return observer->id == token.id; });
    if (found == m_observers.end())
        return;
    (*found)->active = false;
    m_observers.erase(found);
}

void NotificationCenter::post(Notification notification) {
    std::vector<std::shared_ptr<Observer>> snapshot;
    {
        std::lock_guard lock(m_mutex);
        // The copied shared_ptrs keep each observer alive for this post, even if it is removed
        // meanwhile.
        snapshot = m_observers;
    }
    for (const auto& observer : snapshot) {
        if (observer->active && observer->matches(notification))
            observer->callback(notification);
    }
}

} // namespace foundation
