/*
 * Builds the side menu as a table of prebuilt cells: a header with logo, app name and tagline, a
 * thin separator row, then one row for each action. loadView creates all the cells once into
 * m_cells, and the data source returns them by row index instead of dequeuing, so row numbers and
 * m_cells positions must match. Selecting a row runs that row's action and then hides the side
 * menu. Sharing goes through an activity sheet whose items include an ExtensionBlockerItem.
 */
#include "app/MenuVC.h"

#include "app/ExtensionBlockerItem.h"
#include "app/PolicyAndTermVC.h"
#include "common/AppConfiguration.h"
#include "common/HexColor.h"
#include "common/HouseStyle.h"
#include "platform/components/prompts/StoreReviewController.h"
#include "platform/components/sidemenu/SideMenuController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/app/Application.h"
#include "platform/ui/app/Storyboard.h"
#include "platform/ui/controllers/NavigationController.h"
#include "platform/ui/controllers/PresentationController.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace {

struct RowContent {
    const char* icon;
    const char* title;
};

// These rows follow the header and the separator, so the first entry is table row 2; rateRow,
// shareRow, aboutRow and privacyRow must line up with this order.
const RowContent actionRows[] = {{"ic_star", "Rate us"},
                                 {"ic_share", "Share app"},
                                 {"ic_info", "About us"},
                                 {"ic_privacy", "Privacy Policy"}};

constexpr double headerHeight = 156;

// Template rendering with a white tint draws the named image in white whatever its own colours;
// the square frame of side points can be overridden by callers.
std::shared_ptr<ui::ImageView> whiteIcon(const char* name, double side) {
    auto icon = std::make_shared<ui::ImageView>(
        graphics::namedImage(name, foundation::Device::mainScreen().scale));
    icon->setRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    icon->setTintColor(graphics::Color::white());
    icon->setContentMode(ui::ContentMode::scaleAspectFit);
    icon->setFrame(graphics::Rect::make(0, 0, side, side));
    return icon;
}

// A row's icon and title, laid out from the left edge.
class MenuRowCell : public ui::TableViewCell {
public:
    void build(const RowContent& content) {
        setBackgroundColor(std::nullopt);
        m_icon = whiteIcon(content.icon, 24);
        contentView()->addSubview(m_icon);
        m_title = std::make_shared<ui::Label>(content.title);
        m_title->setFont(graphics::Font::system(16, graphics::FontWeight::medium));
        m_title->setTextColor(graphics::Color::white());
        contentView()->addSubview(m_title);
        // The title doubles as the accessibility identifier, so renaming a row also changes how it
        // is found.
        setAccessibilityIdentifier(content.title);
    }
    void layoutSubviews() override {
        ui::TableViewCell::layoutSubviews();
        const auto size = bounds().size;
        // The icon is centred vertically, at y 16 in a 56-point row; the title starts 16 points
        // after the icon and keeps a 16-point right margin.
        m_icon->setFrame(graphics::Rect::make(24, (size.height - 24) / 2, 24, 24));
        m_title->setFrame(graphics::Rect::make(64, 0, size.width - 80, size.height));
    }

private:
    std::shared_ptr<ui::ImageView> m_icon;
    std::shared_ptr<ui::Label> m_title;
};

} // namespace

void MenuVC::setAppNameLabel(const std::shared_ptr<ui::Label>& label) {
    // The label is kept in m_appNameLabel and filled with the app name at once.
    m_appNameLabel = label;
    label->setText(AppConfiguration::shared().appName);
}

void MenuVC::loadView() {
    const auto screen = foundation::Device::mainScreen();
    auto root = std::make_shared<ui::View>(
        graphics::Rect::make(0, 0, screen.widthPoints, screen.heightPoints));
    m_table = std::make_shared<ui::TableView>(root->bounds());
    m_table->setBackgroundColor(std::nullopt);
    m_table->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    root->addSubview(m_table);

    auto header = std::make_shared<ui::TableViewCell>();
    header->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    header->setBackgroundColor(std::nullopt);
    auto logo = whiteIcon("ic_sketch", 40);
    logo->setFrame(graphics::Rect::make(24, 64, 40, 40));
    header->contentView()->addSubview(logo);
    auto name = std::make_shared<ui::Label>();
    name->setFont(housestyle::headingFont(30));
    name->setTextColor(graphics::Color::white());
    name->setFrame(graphics::Rect::make(76, 62, 170, 44));
    header->contentView()->addSubview(name);
    auto tagline = std::make_shared<ui::Label>("Photos into sketches");
    tagline->setFont(graphics::Font::system(13));
    tagline->setTextColor(graphics::Color::grey(1, 0.8));
    tagline->setFrame(graphics::Rect::make(24, 116, 220, 18));
    header->contentView()->addSubview(tagline);
    connectOutlet("AppNameLabel", name);
    // Filled here as well as connected as an outlet, so the header shows the name from view load
    // on.
    setAppNameLabel(name);

    auto section = std::make_shared<ui::TableViewCell>();
    section->setSelectionStyle(ui::TableViewCellSelectionStyle::none);
    section->setBackgroundColor(std::nullopt);
    auto rule = std::make_shared<ui::View>(graphics::Rect::make(24, 8, 202, 1));
    rule->setBackgroundColor(graphics::Color::grey(1, 0.35));
    section->contentView()->addSubview(rule);

    m_cells = {header, section};
    for (const auto& content : actionRows) {
        auto cell = std::make_shared<MenuRowCell>();
        cell->build(content);
        m_cells.push_back(cell);
    }

    setView(root);
    auto self = foundation::strongSelf(this);
    m_table->setDataSource(self);
    m_table->setDelegate(self);
}

void MenuVC::viewDidLayoutSubviews() {
    m_table->setFrame(view()->bounds());
}

void MenuVC::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    // The background is reapplied on each appearance rather than set once in loadView.
    view()->setBackgroundColor(colorFromHexString("7B7A7B"));
}

int MenuVC::numberOfRows(ui::TableView&, int) {
    // The count is the number of prebuilt cells, whatever the section: 6 with four actions.
    return static_cast<int>(m_cells.size());
}

std::shared_ptr<ui::TableViewCell> MenuVC::cellForRow(ui::TableView&, ui::IndexPath indexPath) {
    // at throws std::out_of_range for a row past the prebuilt cells.
    return m_cells.at(static_cast<std::size_t>(indexPath.row()));
}

std::optional<double> MenuVC::heightForRow(ui::TableView&, ui::IndexPath indexPath) {
    // Header 156, separator 24 and 56 for each action row, so the whole table is 404 points tall.
    if (indexPath.row() == 0)
        return headerHeight;
    if (indexPath.row() == 1)
        return 24;
    return 56;
}

void MenuVC::didSelectRow(ui::TableView&, ui::IndexPath indexPath) {
    tableViewDidSelectRowAt(indexPath.row());
}

void MenuVC::tableViewDidSelectRowAt(int row) {
    auto self = shared_from_this();
    switch (row) {
    case rateRow:
        rateApp();
        break;
    case shareRow:
        shareApp(view(), self);
        break;
    case aboutRow: {
        auto board = storyboard();
        if (auto about = board ? board->instantiateViewController("AboutVC") : nullptr)
            presentInNavigation(about);
        break;
    }
    case privacyRow: {
        auto board = storyboard();
        if (auto policy =
                board ? board->instantiate<PolicyAndTermVC>("PolicyAndTermVC") : nullptr) {
            // The type is set before presenting, while the screen is not yet showing.
            policy->typeOfVC = PolicyAndTermVC::TypeOfVC::Policy;
            presentInNavigation(policy);
        }
        break;
    }
    // Rows that match no constant return before the menu is hidden, so tapping them leaves the
    // menu open.
    default:
        return;
    }
    if (auto container = components::sideMenuController(*this))
        container->hideMenu(true);
}

void MenuVC::presentInNavigation(const std::shared_ptr<ui::ViewController>& screen) {
    // The screen gets its own navigation controller and is presented over full screen from the
    // menu.
    auto navigation = ui::NavigationController::withRoot(screen);
    navigation->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    present(navigation, true);
}

void MenuVC::shareApp(const std::shared_ptr<ui::View>& sourceView,
                      const std::shared_ptr<ui::ViewController>& presenter) {
    const auto& configuration = AppConfiguration::shared();
    const auto url = foundation::Url::parse(configuration.linkToAppStore);
    // Nothing is shared if the store link does not parse.
    if (!url)
        return;
    auto sheet = std::make_shared<ui::ActivityViewController>(
        std::vector<ui::ActivityItem>{configuration.appName, *url,
                                      std::make_shared<ExtensionBlockerItem>()},
        std::vector<std::shared_ptr<ui::Activity>>{});
    sheet->setSubject(configuration.appName);
    // This exclusion and the blocker item's data type both come from applicationBundleIdentifier,
    // so they name the same type.
    sheet->setExcludedActivityTypes({ui::activityType::airDrop, ui::activityType::addToReadingList,
                                     app::applicationBundleIdentifier()});
    if (auto popover = sheet->popoverPresentationController())
        popover->setSourceView(sourceView);
    presenter->present(sheet, true);
}

void MenuVC::rateApp() {
    // From system 13 on, the review prompt is requested; earlier systems open the store link
    // instead, and nothing happens if that link does not parse.
    if (foundation::Device::isSystemVersionAtLeast(13, 0)) {
        components::StoreReviewController::requestReview();
        return;
    }
    if (auto url = foundation::Url::parse(AppConfiguration::shared().linkToAppStore))
        ui::Application::shared().open(*url, {});
}
