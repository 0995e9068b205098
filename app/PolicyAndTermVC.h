//===- app/PolicyAndTermVC.h - The privacy-policy page ----------------------===//
//
// Shows the privacy-policy page in a web view with a spinner while it loads.
// The opener sets `typeOfVC` to `Policy` before presenting; without it the
// screen stays empty (no title, no back item, no page). With it: the title
// "Privacy Policy", the back item that closes the screen, and a request for
// `policyAddress()` with a 60-second time-out. The spinner follows the web
// view's "loading" key path: it turns and shows while loading, and stops and
// hides when loading ends, whether the page arrived or not.
//
// The address is the bundle's "privacy-policy.html" as a file:// address by
// default; `setPolicyAddress` chooses another (an https page, a test server).
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/components/web/WebView.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/views/ActivityIndicatorView.h"

#include <memory>
#include <optional>

class PolicyAndTermVC : public ui::ViewController {
public:
    enum class TypeOfVC { Policy };

    static constexpr double requestTimeout = 60;
    static std::optional<foundation::Url> policyAddress();
    // Absent goes back to the bundle's page.
    static void setPolicyAddress(std::optional<foundation::Url> address);

    std::weak_ptr<components::WebView> webView;
    std::optional<TypeOfVC> typeOfVC;

    std::shared_ptr<ui::ActivityIndicatorView> activityIndicator() const {
        return m_activityIndicator.lock();
    }
    // Connecting the spinner gives it the style of the system: medium from 13 on, else gray.
    void setActivityIndicator(const std::shared_ptr<ui::ActivityIndicatorView>& indicator);

    void viewDidLoad() override;
    void didClickBack();

private:
    void setupNavigationBar();
    void loadPage();
    void loadingChanged(bool loading);

    std::weak_ptr<ui::ActivityIndicatorView> m_activityIndicator;
    std::shared_ptr<components::KeyValueObservation> m_loadingObservation;
};

namespace app {

// The view of the privacy-policy scene, with its outlets connected to `screen`.
std::shared_ptr<ui::View> buildPolicyAndTermView(PolicyAndTermVC& screen);

} // namespace app
