/*
 * Builds the About scene in code. buildAboutView makes a scrolling page of three cards, each a
 * tile with a template icon, a heading and a wrapping body, and hands the card views to AboutVC
 * both as named outlets and as weak pointers. viewDidLoad later shadows the cards through those
 * pointers, so the view must be built and still alive by then. On every layout pass the cards are
 * restacked top to bottom, and the scroll content grows to fit them.
 */
#include "app/AboutVC.h"

#include "app/CardButton.h"
#include "common/AppConfiguration.h"
#include "common/BarItems.h"
#include "common/HouseStyle.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/NamedImage.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"
#include "platform/ui/views/ScrollView.h"

void AboutVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The description card is a table cell, cast to a plain view so all three fit one list.
    for (const auto& card : {versionView.lock(), authorView.lock(),
                             std::static_pointer_cast<ui::View>(descriptionView.lock())})
        app::applyCardShadow(*card);
    navigationItem()->setTitle("About us");
    navigationItem()->setLeftBarButtonItem(housestyle::makeBackItem(
        "General.ArrowLeft", foundation::weakly(this, &AboutVC::didClickBack)));
}

void AboutVC::didClickBack() {
    // Closes the screen animated; the back item runs it.
    dismiss(true);
}

namespace {

std::string text(std::string_view key) {
    return foundation::Bundle::main().localizedString(key);
}

// A card: an icon tile, a heading and a body that wraps.
struct Card {
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::View> tile;
    std::shared_ptr<ui::Label> heading;
    std::shared_ptr<ui::Label> body;

    void fill(const std::shared_ptr<ui::View>& card, const char* icon, const std::string& title,
              const std::string& detail) {
        view = card;
        view->setBackgroundColor(graphics::Color::white());
        view->layer().setCornerRadius(12);
        tile = std::make_shared<ui::View>(graphics::Rect::make(16, 16, 40, 40));
        tile->setBackgroundColor(graphics::Color{0.949, 0.949, 0.949, 1});
        tile->layer().setCornerRadius(12);
        auto image = std::make_shared<ui::ImageView>(
            graphics::namedImage(icon, foundation::Device::mainScreen().scale));
        image->setRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
        image->setTintColor(housestyle::ink());
        // The icon is 24 points centred in the 40-point tile: 8 + 24 + 8.
        image->setFrame(graphics::Rect::make(8, 8, 24, 24));
        tile->addSubview(image);
        view->addSubview(tile);
        heading = std::make_shared<ui::Label>(title);
        heading->setFont(housestyle::headingFont(20));
        heading->setTextColor(housestyle::ink());
        view->addSubview(heading);
        body = std::make_shared<ui::Label>(detail);
        body->setFont(graphics::Font::system(15));
        body->setTextColor(housestyle::secondaryInk());
        // Zero lines lets the body wrap to any height; place measures it.
        body->setNumberOfLines(0);
        view->addSubview(body);
    }

    // Lays the card out at `y` across `width`; answers its height.
    double place(double x, double y, double width) {
        // Texts start right of the tile (16 + 40 + 16 = 72) and keep a 16-point right margin. On a
        // 343-point card textWidth is 255. A body measuring 40 gives a height of max(72, 46 + 40 +
        // 16) = 102, while an empty body still gets the 72-point minimum that fits the tile.
        const double textX = 72;
        const double textWidth = width - textX - 16;
        heading->setFrame(graphics::Rect::make(textX, 16, textWidth, 26));
        // The 10000-point height bound lets the text alone decide the measured height.
        const double bodyHeight = body->sizeThatFits({textWidth, 10000}).height;
        body->setFrame(graphics::Rect::make(textX, 46, textWidth, bodyHeight));
        const double height = std::max(72.0, 46 + bodyHeight + 16);
        view->setFrame(graphics::Rect::make(x, y, width, height));
        return height;
    }
};

class AboutView : public ui::View {
public:
    // Builds the subviews; called once the view is held by a shared pointer.
    void build() {
        setBackgroundColor(graphics::Color{0.973, 0.973, 0.973, 1});
        scroll = std::make_shared<ui::ScrollView>();
        // Never, because layoutSubviews already starts the scroll view below the top safe inset
        // and pads the content by the bottom one.
        scroll->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
        addSubview(scroll);
        const auto& configuration = AppConfiguration::shared();
        const auto version = foundation::Bundle::main().infoValue("CFBundleShortVersionString");
        version_.fill(std::make_shared<ui::View>(), "ic_info", configuration.appName,
                      text("About.Version") + " " +
                          (version && version->is_string() ? version->get<std::string>() : "1.0"));
        author.fill(std::make_shared<ui::View>(), "ic_author", text("About.AuthorTitle"),
                    text("About.Author"));
        description.fill(std::make_shared<ui::TableViewCell>(), "ic_sketch",
                         text("About.DescriptionTitle"), text("About.Description"));
        for (auto* card : {&version_, &author, &description})
            scroll->addSubview(card->view);
    }

    void layoutSubviews() override {
        ui::View::layoutSubviews();
        const auto size = bounds().size;
        const double top = safeAreaInsets().top;
        scroll->setFrame(graphics::Rect::make(0, top, size.width, size.height - top));
        // Cards start 24 points down, with 16 points between them and after the last.
        double y = 24;
        for (auto* card : {&version_, &author, &description})
            y += card->place(16, y, size.width - 32) + 16;
        scroll->setContentSize({size.width, y + safeAreaInsets().bottom});
    }

    std::shared_ptr<ui::ScrollView> scroll;
    Card version_;
    Card author;
    Card description;
};

} // namespace

std::shared_ptr<ui::View> app::buildAboutView(AboutVC& about) {
    auto view = std::make_shared<AboutView>();
    view->build();
    const auto screen = foundation::Device::mainScreen();
    view->setFrame(graphics::Rect::make(0, 0, screen.widthPoints, screen.heightPoints));
    // The outlets are connected by name and also stored in the weak fields; the view owns the
    // cards, and the controller only watches them.
    about.connectOutlet("versionView", view->version_.view);
    about.connectOutlet("authorView", view->author.view);
    about.connectOutlet("descriptionView", view->description.view);
    about.versionView = view->version_.view;
    about.authorView = view->author.view;
    about.descriptionView = std::static_pointer_cast<ui::TableViewCell>(view->description.view);
    return view;
}
