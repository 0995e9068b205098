//===- platform/net/NetworkMonitor.h - Is there a way to the internet? -----===//
//
// A monitor for the internet in general (not for one host). Creating one can fail
// (the interfaces cannot be listed). Its current connection comes from the
// machine's network interfaces: an interface that is up, is not the loopback and
// has an address counts as Wi-Fi; this machine has no cellular modem.
//
// When the configured storage bucket is a folder on this machine (file://), the
// monitor reports Wi-Fi whatever the interfaces say: everything the program
// downloads is then at hand, so it works offline out of the box.
//
// Tests decide the answer with setAnswerForTesting(), which holds until cleared.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"

#include <memory>
#include <optional>

namespace net {

// Two values mean no connection: the system cannot tell, or there is none.
enum class NetworkConnection { unavailable, none, wifi, cellular };

class NetworkMonitor {
public:
    static foundation::Result<std::unique_ptr<NetworkMonitor>> forInternetConnection();

    NetworkConnection currentConnection() const { return m_connection; }

    struct TestAnswer {
        bool creationFails = false;
        NetworkConnection connection = NetworkConnection::wifi;
    };
    static void setAnswerForTesting(std::optional<TestAnswer> answer);

    explicit NetworkMonitor(NetworkConnection connection) : m_connection(connection) {}

private:
    NetworkConnection m_connection;
};

} // namespace net
