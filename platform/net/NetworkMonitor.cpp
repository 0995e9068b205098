#include "platform/net/NetworkMonitor.h"

#include "platform/backend/BackendCore.h"

#include <ifaddrs.h>
#include <mutex>
#include <net/if.h>
#include <sys/socket.h>

namespace net {

namespace {

std::mutex answerMutex;
std::optional<NetworkMonitor::TestAnswer> testAnswer;

// Returns false when there are no backend options or they name no storage bucket.
bool bucketIsLocal() {
    const auto options = backend::BackendCore::options();
    return options && options->storageBucket && options->storageBucket->isFileURL();
}

foundation::Result<NetworkConnection> connectionFromInterfaces() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return foundation::Error(foundation::ErrorKind::network,
                                 "cannot list the network interfaces");
    // The scan can yield only none or wifi. One interface that is up and running, is not the
    // loopback and has an IPv4 or IPv6 address is enough to stop the scan.
    NetworkConnection connection = NetworkConnection::none;
    for (const ifaddrs* i = interfaces; i; i = i->ifa_next) {
        const bool up = (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
        const bool loopback = i->ifa_flags & IFF_LOOPBACK;
        const bool hasAddress = i->ifa_addr && (i->ifa_addr->sa_family == AF_INET ||
                                                i->ifa_addr->sa_family == AF_INET6);
        if (up && !loopback && hasAddress) {
            connection = NetworkConnection::wifi;
            break;
        }
    }
    freeifaddrs(interfaces);
    return connection;
}

} // namespace

foundation::Result<std::unique_ptr<NetworkMonitor>> NetworkMonitor::forInternetConnection() {
    {
        // The block scope drops the lock before the backend options are read, so only the test
        // answer is read under it.
        std::lock_guard lock(answerMutex);
        if (testAnswer) {
            if (testAnswer->creationFails)
                return foundation::Error(foundation::ErrorKind::network,
                                         "the network monitor could not be created");
            return std::make_unique<NetworkMonitor>(testAnswer->connection);
        }
    }
    if (bucketIsLocal())
        return std::make_unique<NetworkMonitor>(NetworkConnection::wifi);
    const auto connection = VELMORA_TRY(connectionFromInterfaces());
    return std::make_unique<NetworkMonitor>(connection);
}

void NetworkMonitor::setAnswerForTesting(std::optional<TestAnswer> answer) {
    std::lock_guard lock(answerMutex);
    testAnswer = answer;
}

} // namespace net
