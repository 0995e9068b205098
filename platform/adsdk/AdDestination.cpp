/*
 * Builds the page a click on an ad opens, and presents it. openAdDestination logs the click and
 * checks that the root controller can present. It then runs willPresent and presents an
 * AdDestinationViewController that holds its own copy of the creative and both dismissal
 * callbacks. The page lays out its views top to bottom in viewDidLoad, moving one running y down
 * the page. Both of its buttons end in close, which runs willDismiss once and hands didDismiss to
 * the dismissal.
 */
#include "platform/adsdk/AdDestination.h"

#include "platform/adsdk/AdStyle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/views/ImageView.h"
#include "platform/ui/views/Label.h"

namespace adsdk {

namespace {

using graphics::Rect;

class AdDestinationViewController final : public ui::ViewController {
public:
    AdDestinationViewController(AdCreative creative, std::function<void()> willDismiss,
                                std::function<void()> didDismiss)
        : m_creative(std::move(creative)), m_willDismiss(std::move(willDismiss)),
          m_didDismiss(std::move(didDismiss)) {}

    void viewDidLoad() override {
        const auto& root = view();
        root->setBackgroundColor(graphics::Color::white());
        const double width = root->bounds().width();
        // Content starts 56 points down, below the Done button, which covers y 8 to 52.
        double y = 56;

        auto done = std::make_shared<ui::Button>(ui::ButtonType::custom);
        done->setTitle("Done");
        done->setTitleColor(style::ink());
        done->titleLabel()->setFont(style::bodyFont(17, graphics::FontWeight::bold));
        // Done sits against the right edge with a 16-point margin: on a 375-point width it spans x
        // 295 to 359. The flexible left margin keeps it on the right if the width changes.
        done->setFrame(Rect::make(width - 16 - 64, 8, 64, 44));
        done->setAccessibilityIdentifier("adsdk.destination.done");
        done->setAutoresizingMask(ui::flexibleLeftMargin);
        // The action captures a weak pointer because the button lives in this controller's view,
        // and a strong capture would keep the controller alive through its own subview. A tap that
        // comes after the page is gone does nothing.
        done->addAction(ui::touchUpInside,
                        [weak = foundation::weakSelf(this)](ui::Control&, const ui::Event*) {
                            if (const auto self = weak.lock())
                                self->close();
                        });
        root->addSubview(done);

        // The media picture is used before the full-screen one; with neither, the text starts at y
        // 56.
        if (const auto picture = m_creative.media ? m_creative.media : m_creative.fullScreen) {
            // Shown whole: a creative may carry its own headline (a full-screen one
            // does), and cropping would cut through it. A tall one is narrowed.
            const auto size = picture->size();
            // The height is the picture's height at the column width, capped at 280, and the width
            // follows from it. On a 375-point screen a 1200 x 628 picture gets 343 x 179.5, while
            // a 600 x 900 one gets 280 high and 186.7 wide, centred at x 94.2.
            const double height = std::min(280.0, (width - 32) * size.height / size.width);
            const double pictureWidth = height * size.width / size.height;
            auto image = std::make_shared<ui::ImageView>(picture);
            image->setContentMode(ui::ContentMode::scaleAspectFit);
            image->setClipsToBounds(true);
            image->layer().setCornerRadius(12);
            image->setFrame(Rect::make((width - pictureWidth) / 2, y, pictureWidth, height));
            root->addSubview(image);
            y += height + 24;
        }
        // Each label takes the 16-point column and is as tall as its text measures at that width,
        // up to 1000 points. It then moves y down by its height plus 8.
        auto addText = [&](const std::string& text, graphics::Font font, graphics::Color colour,
                           int lines) {
            auto label = std::make_shared<ui::Label>(text);
            label->setFont(font);
            label->setTextColor(colour);
            label->setNumberOfLines(lines);
            const double height = label->sizeThatFits({width - 32, 1000}).height;
            label->setFrame(Rect::make(16, y, width - 32, height));
            root->addSubview(label);
            y += height + 8;
        };
        addText(m_creative.headline, style::headingFont(24), style::ink(), 2);
        if (m_creative.advertiser)
            addText(*m_creative.advertiser, style::bodyFont(13), style::secondaryInk(), 1);
        if (m_creative.body)
            addText(*m_creative.body, style::bodyFont(15), style::ink(), 0);
        // Store and price share one line: "Store", "0.99" or "Store · 0.99". When neither is
        // present, no line is added.
        std::string storeLine;
        if (m_creative.store)
            storeLine = *m_creative.store;
        if (m_creative.price)
            storeLine += (storeLine.empty() ? "" : " \u00B7 ") + *m_creative.price;
        if (!storeLine.empty())
            addText(storeLine, style::bodyFont(13), style::secondaryInk(), 1);

        // The way on to the advertiser; this program has nowhere further to go, so
        // it closes the page like Done.
        auto open = std::make_shared<ui::Button>(ui::ButtonType::custom);
        // Without a call to action, the button reads "Open".
        open->setTitle(m_creative.callToAction.value_or("Open"));
        open->setTitleColor(graphics::Color::white());
        open->setBackgroundColor(style::ink());
        open->layer().setCornerRadius(5);
        open->titleLabel()->setFont(style::bodyFont(17, graphics::FontWeight::bold));
        // The button goes 16 points below the last label, so it follows however much text came
        // before it.
        open->setFrame(Rect::make(16, y + 16, width - 32, 50));
        open->setAccessibilityIdentifier("adsdk.destination.open");
        open->addAction(ui::touchUpInside,
                        [weak = foundation::weakSelf(this)](ui::Control&, const ui::Event*) {
                            if (const auto self = weak.lock())
                                self->close();
                        });
        root->addSubview(open);
    }

private:
    // Both buttons call this. The flag turns a second tap during the dismissal animation into a
    // no-op, so willDismiss runs once and dismiss is called once.
    void close() {
        if (m_closing)
            return;
        m_closing = true;
        if (m_willDismiss)
            m_willDismiss();
        // didDismiss is passed as the dismissal's completion, so it runs after willDismiss, once
        // the page is gone.
        dismiss(true, m_didDismiss);
    }

    AdCreative m_creative;
    std::function<void()> m_willDismiss;
    std::function<void()> m_didDismiss;
    bool m_closing = false;
};

} // namespace

// The click is logged before any check, so it is logged even when nothing gets presented.
void openAdDestination(const std::shared_ptr<ui::ViewController>& root, const AdCreative& creative,
                       std::function<void()> willPresent, std::function<void()> willDismiss,
                       std::function<void()> didDismiss) {
    foundation::consolePrint(
        "Ads: click on \"" + creative.identifier + "\" leads to " +
        (creative.destination.empty() ? "no destination" : creative.destination));
    const auto rootView = root ? root->viewIfLoaded() : nullptr;
    // Nothing is presented when there is no root controller, when its view is not loaded or not in
    // a window, or while it already presents a controller. No callback runs in these cases.
    if (!rootView || !rootView->window() || root->presentedViewController())
        return;
    auto page = std::make_shared<AdDestinationViewController>(creative, std::move(willDismiss),
                                                              std::move(didDismiss));
    // willPresent runs before present is called.
    if (willPresent)
        willPresent();
    root->present(page, true);
}

} // namespace adsdk
