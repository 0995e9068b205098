/*
 * A placeholder screen. ComingSoonVC only installs a back item that dismisses it, while
 * buildComingSoonView makes a full-screen white view with a heading and a note centred around the
 * vertical middle.
 */
#include "app/ComingSoonVC.h"

#include "common/BarItems.h"
#include "common/HouseStyle.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/views/Label.h"

void ComingSoonVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(housestyle::makeBackItem(
        "General.ArrowLeft", foundation::weakly(this, &ComingSoonVC::didClickBack)));
}

void ComingSoonVC::didClickBack() {
    dismiss(true);
}

namespace {

class ComingSoonView : public ui::View {
public:
    // Builds the subviews; called once the view is held by a shared pointer.
    void build() {
        setBackgroundColor(graphics::Color::white());
        title = std::make_shared<ui::Label>("Coming soon");
        title->setFont(housestyle::headingFont(30));
        title->setTextColor(housestyle::ink());
        title->setTextAlignment(graphics::TextAlignment::center);
        addSubview(title);
        note = std::make_shared<ui::Label>("This feature is on its way.");
        note->setFont(graphics::Font::system(15));
        note->setTextColor(housestyle::secondaryInk());
        note->setTextAlignment(graphics::TextAlignment::center);
        addSubview(note);
    }
    void layoutSubviews() override {
        ui::View::layoutSubviews();
        const auto size = bounds().size;
        // The 40-point title ends 4 points above the middle and the note starts at it, both
        // spanning the width minus 32. On an 812-point-tall view the title covers 362 to 402 and
        // the note 406 to 428.
        title->setFrame(graphics::Rect::make(16, size.height / 2 - 44, size.width - 32, 40));
        note->setFrame(graphics::Rect::make(16, size.height / 2, size.width - 32, 22));
    }
    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Label> note;
};

} // namespace

// The controller goes unused; the view needs nothing from it.
std::shared_ptr<ui::View> app::buildComingSoonView(ComingSoonVC&) {
    auto view = std::make_shared<ComingSoonView>();
    view->build();
    const auto metrics = foundation::Device::mainScreen();
    view->setFrame(graphics::Rect::make(0, 0, metrics.widthPoints, metrics.heightPoints));
    return view;
}
