/*
 * Builds and runs the privacy-policy screen. A process-wide optional address overrides the
 * bundle's page. The view builder creates the web view and spinner and hands them to the screen.
 * viewDidLoad then sets up the bar, starts observing loading, and sends the request. The screen's
 * `webView` must already be set when viewDidLoad runs; otherwise neither the observation nor the
 * request happens.
 */
#include "app/PolicyAndTermVC.h"

#include "common/BarItems.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SelfPointers.h"

namespace {

// A function-local static, shared by every screen and built on first use; empty means the bundle's
// page is used.
std::optional<foundation::Url>& chosenAddress() {
    static std::optional<foundation::Url> address;
    return address;
}

// The web view under the bar with the spinner in its middle.
class PolicyView : public ui::View {
public:
    // Builds the subviews; called once the view is held by a shared pointer.
    void build() {
        setBackgroundColor(graphics::Color::white());
        // The accessibility identifiers are the same strings as the outlet names that
        // buildPolicyAndTermView connects.
        web = components::WebView::make();
        web->setAccessibilityIdentifier("webView");
        addSubview(web);
        spinner = std::make_shared<ui::ActivityIndicatorView>();
        spinner->setAccessibilityIdentifier("activityIndicator");
        addSubview(spinner);
    }
    void layoutSubviews() override {
        ui::View::layoutSubviews();
        // The web view starts below the top safe inset and fills the rest, and the spinner is
        // centred in that area. For example, with height 800, top inset 47 and a 20-point spinner,
        // the web view is at y 47 with height 753, and the spinner is at y 47 + (753 - 20) / 2 =
        // 413.5.
        const auto size = bounds().size;
        const double top = safeAreaInsets().top;
        web->setFrame(graphics::Rect::make(0, top, size.width, size.height - top));
        const auto spinnerSize = spinner->intrinsicContentSize();
        spinner->setFrame(graphics::Rect::make((size.width - spinnerSize.width) / 2,
                                               top + (size.height - top - spinnerSize.height) / 2,
                                               spinnerSize.width, spinnerSize.height));
    }
    std::shared_ptr<components::WebView> web;
    std::shared_ptr<ui::ActivityIndicatorView> spinner;
};

} // namespace

// A chosen address always wins. Otherwise the bundle lookup is used, and it can come back empty.
std::optional<foundation::Url> PolicyAndTermVC::policyAddress() {
    if (chosenAddress())
        return chosenAddress();
    return foundation::Bundle::main().url("privacy-policy", "html");
}

void PolicyAndTermVC::setPolicyAddress(std::optional<foundation::Url> address) {
    chosenAddress() = std::move(address);
}

// `indicator` is dereferenced, so it must not be null.
void PolicyAndTermVC::setActivityIndicator(
    const std::shared_ptr<ui::ActivityIndicatorView>& indicator) {
    m_activityIndicator = indicator;
    indicator->setStyle(foundation::Device::isSystemVersionAtLeast(13, 0)
                            ? ui::ActivityIndicatorStyle::medium
                            : ui::ActivityIndicatorStyle::gray);
}

void PolicyAndTermVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The bar is set up before loading, so the loading observation exists before the request
    // starts.
    setupNavigationBar();
    loadPage();
}

void PolicyAndTermVC::setupNavigationBar() {
    if (typeOfVC != TypeOfVC::Policy)
        return;
    navigationItem()->setTitle("Privacy Policy");
    navigationItem()->setLeftBarButtonItem(housestyle::makeBackItem(
        "General.ArrowLeft", foundation::weakly(this, &PolicyAndTermVC::didClickBack)));
    // The closure holds only a weak pointer, so the observation, which the screen keeps in a
    // member, does not keep the screen alive.
    if (auto web = webView.lock()) {
        const auto weak = foundation::weakSelf(this);
        m_loadingObservation = web->observe("loading", [weak](components::WebView&, bool loading) {
            if (auto screen = weak.lock())
                screen->loadingChanged(loading);
        });
    }
}

void PolicyAndTermVC::loadPage() {
    if (typeOfVC != TypeOfVC::Policy)
        return;
    auto web = webView.lock();
    const auto address = policyAddress();
    // With no web view or no address, no request is sent and the page stays blank.
    if (!web || !address)
        return;
    web->load(
        {*address, components::URLRequestCachePolicy::useProtocolCachePolicy, requestTimeout});
}

// If the spinner is gone, nothing changes. Otherwise its hidden state always follows `loading`.
void PolicyAndTermVC::loadingChanged(bool loading) {
    auto spinner = activityIndicator();
    if (!spinner)
        return;
    if (loading)
        spinner->startAnimating();
    else
        spinner->stopAnimating();
    spinner->setHidden(!loading);
}

void PolicyAndTermVC::didClickBack() {
    dismiss(true);
}

// The frame is given the main screen's size in points so the first layout has a size. The outlets
// are connected, and the fields are also set directly; setActivityIndicator applies the spinner
// style.
std::shared_ptr<ui::View> app::buildPolicyAndTermView(PolicyAndTermVC& screen) {
    auto view = std::make_shared<PolicyView>();
    view->build();
    const auto metrics = foundation::Device::mainScreen();
    view->setFrame(graphics::Rect::make(0, 0, metrics.widthPoints, metrics.heightPoints));
    screen.connectOutlet("webView", view->web);
    screen.connectOutlet("activityIndicator", view->spinner);
    screen.webView = view->web;
    screen.setActivityIndicator(view->spinner);
    return view;
}
