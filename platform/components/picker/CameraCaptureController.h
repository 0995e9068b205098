//===- platform/components/picker/CameraCaptureController.h - Taking a photo -----===//
//
// The picker's camera source: the back camera's live preview fills the screen
// (aspect-fill, drawn from the latest frame), with a bar at the bottom holding
// "Cancel" and a round white shutter button. The shutter picks the frame on
// screen as the photo. Capture runs while the screen is shown. Without a camera
// the screen says so and only Cancel works.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/ui/controllers/ViewController.h"

#include <memory>
#include <optional>
#include <string>

namespace filters {
class Camera;
class RenderView;
} // namespace filters

namespace ui {
class Button;
}

namespace components {

class ImagePickerController;

class CameraCaptureController final : public ui::ViewController {
public:
    explicit CameraCaptureController(std::weak_ptr<ImagePickerController> picker);
    ~CameraCaptureController() override;

    // Why there is no preview; absent while a camera runs.
    const std::optional<std::string>& cameraProblem() const { return m_problem; }
    void takePicture();

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    std::weak_ptr<ImagePickerController> m_picker;
    std::shared_ptr<filters::Camera> m_camera;
    std::shared_ptr<filters::RenderView> m_frames;
    std::optional<std::string> m_problem;
    std::shared_ptr<ui::View> m_preview;
    std::shared_ptr<ui::View> m_bar;
    std::shared_ptr<ui::Button> m_shutter;
    std::shared_ptr<ui::Button> m_cancel;
    std::shared_ptr<ui::View> m_message;
};

} // namespace components
