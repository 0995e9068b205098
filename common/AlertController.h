//===- common/AlertController.h - The one-button alert ----------------------===//
//
// `AlertController::showAlert` shows an alert with the title, the message and
// one "OK" action from the key window's root view controller, animated (from
// the screen on top when the root already presents one, which would refuse it). OK
// runs the completion, when one was given, once the alert has gone. Without a
// key window, or with one that has no root view controller, nothing is shown
// and the completion never runs. Main thread only.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>
#include <string>

class AlertController {
public:
    AlertController() = delete;

    static void showAlert(const std::string& title, const std::string& message,
                          std::function<void()> completion = {});
};
