//===- platform/ui/controls/Button.h - A tappable title and image ---------===//
//
// A button shows a title (a Label, `titleLabel()`) and an image (an ImageView,
// `imageView()`) side by side, centred within its content insets, over an
// optional background image stretched to its bounds. Title, title colour, image
// and background image are set per control state; a state without its own value
// shows the normal state's.
//
// The system type draws its title in the tint colour and its image as a
// template in the tint colour, dimmed while highlighted and grey when disabled;
// the custom type draws titles white unless told otherwise and images as they
// are. Rounded corners come from the layer.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/graphics/Image.h"
#include "platform/ui/controls/Control.h"

#include <map>
#include <optional>
#include <string>

namespace ui {

class ImageView;
class Label;

enum class ButtonType { custom, system };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::custom, Rect frame = {});

    ButtonType buttonType() const { return m_type; }

    void setTitle(std::optional<std::string> title, unsigned state = normal);
    std::optional<std::string> title(unsigned state = normal) const;
    std::optional<std::string> currentTitle() const { return title(this->state()); }
    void setTitleColor(std::optional<Color> color, unsigned state = normal);
    Color titleColor(unsigned state = normal) const;
    void setImage(graphics::ImagePtr image, unsigned state = normal);
    graphics::ImagePtr image(unsigned state = normal) const;
    graphics::ImagePtr currentImage() const { return image(this->state()); }
    void setBackgroundImage(graphics::ImagePtr image, unsigned state = normal);
    graphics::ImagePtr backgroundImage(unsigned state = normal) const;
    EdgeInsets contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(EdgeInsets insets);

    // Made on first use; the title's font and lines are set here.
    const std::shared_ptr<Label>& titleLabel();
    const std::shared_ptr<ImageView>& imageView();

    Size intrinsicContentSize() const override;
    void layoutSubviews() override;
    void draw(graphics::GraphicsContext& context) const override;

protected:
    void stateDidChange() override;

private:
    template <class T>
    static std::optional<T> lookUp(const std::map<unsigned, T>& values, unsigned state);
    void updateContent();
    Size titleSize() const;

    ButtonType m_type;
    EdgeInsets m_contentInsets;
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color> m_titleColors;
    std::map<unsigned, graphics::ImagePtr> m_images;
    std::map<unsigned, graphics::ImagePtr> m_backgroundImages;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_imageView;
};

} // namespace ui
