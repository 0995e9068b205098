//===- app/CardButton.h - A large tappable card with an icon ---------------===//
//
// The home screen's buttons: a white card with 12-point corners and the soft
// card shadow, an icon on a light grey tile, a title in the title face and an
// optional caption. `wide` cards put the icon left of the texts; the others
// stack icon, title and caption in the middle.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controls/Button.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {
class ImageView;
class Label;
} // namespace ui

namespace app {

// The soft shadow of the shell's cards: light grey, opacity 1, no offset, radius 5.
void applyCardShadow(ui::View& view);

} // namespace app

class CardButton : public ui::Button {
public:
    static std::shared_ptr<CardButton> make(std::string_view iconName, std::string title,
                                            std::string caption, bool wide);
    explicit CardButton(bool wide);

    void layoutSubviews() override;

private:
    void build(std::string_view iconName, std::string title, std::string caption);

    bool m_wide;
    std::shared_ptr<ui::View> m_tile;
    std::shared_ptr<ui::ImageView> m_icon;
    std::shared_ptr<ui::Label> m_title;
    std::shared_ptr<ui::Label> m_caption;
};
