/*
 * Runs a pick from the first screen to the result handed to the delegate. loadView starts the
 * navigation stack with the camera screen or the photo grid, and showFileBrowser pushes a file
 * browser on demand. File and library picks go through decodeAndFinish, which decodes on a
 * background queue behind a progress HUD and continues on the main queue. Camera pictures go
 * straight to finish. finish pushes a crop screen when editing is allowed and an original image
 * exists; otherwise it calls deliver, which informs the delegate or dismisses.
 */
#include "platform/components/picker/ImagePickerController.h"

#include "platform/components/crop/CropViewController.h"
#include "platform/components/desktop/PicturesFolder.h"
#include "platform/components/picker/CameraCaptureController.h"
#include "platform/components/picker/FileBrowserController.h"
#include "platform/components/picker/PhotoGridController.h"
#include "platform/components/picker/PickerStyle.h"
#include "platform/components/progress/ProgressHUD.h"
#include "platform/dispatch/Queue.h"
#include "platform/filters/Camera.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/SelfPointers.h"
#include "platform/graphics/ImageDecoder.h"
#include "platform/ui/controls/NavigationBar.h"

#include <algorithm>
#include <fstream>
#include <vector>

namespace components {

using foundation::Error;
using foundation::ErrorKind;

namespace {

// Crop-view delegate for pickers that allow editing: the crop adds the edited
// picture to the info and ends the pick.
class EditingStep final : public CropViewControllerDelegate {
public:
    // Keeps the pick's info until the crop returns, then adds the edited image and crop rectangle
    // and passes everything to `finish`.
    EditingStep(ImagePickerInfo info, std::function<void(ImagePickerInfo)> finish)
        : m_info(std::move(info)), m_finish(std::move(finish)) {}
    void cropViewControllerDidCropToImage(CropViewController&, graphics::ImagePtr image,
                                          graphics::Rect cropRect, int) override {
        m_info[ImagePickerInfoKey::editedImage] = std::move(image);
        m_info[ImagePickerInfoKey::cropRect] = cropRect;
        m_finish(m_info);
    }

private:
    ImagePickerInfo m_info;
    std::function<void(ImagePickerInfo)> m_finish;
};

} // namespace

void ImagePickerControllerDelegate::imagePickerControllerDidCancel(ImagePickerController& picker) {
    // Default cancel behaviour for delegates that do not override it.
    picker.dismiss(true);
}

// Checks run in order: regular file, readable size, non-empty, not above maximumBytes, then
// decoding. Each failure names the file and carries its own error kind, so a 0-byte file is
// reported as empty before any decoder runs.
foundation::Result<graphics::ImagePtr> decodePictureFile(const std::filesystem::path& file,
                                                         std::uintmax_t maximumBytes) {
    const std::string name = file.filename().string();
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return Error{ErrorKind::notFound, "\"" + name + "\" is not a file"};
    const auto bytes = std::filesystem::file_size(file, error);
    if (error)
        return Error{ErrorKind::io, "cannot read \"" + name + "\": " + error.message()};
    if (bytes == 0)
        return Error{ErrorKind::empty, "\"" + name + "\" is empty"};
    if (bytes > maximumBytes)
        return Error{ErrorKind::tooLarge, "\"" + name + "\" is too large to be a photo"};
    auto decoded = graphics::decodeImageFile(file);
    if (!decoded)
        return decoded.error().prefixed("\"" + name + "\" is not a picture we can read: ");
    return std::move(decoded).value();
}

ImagePickerController::ImagePickerController() {
    setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
}

bool ImagePickerController::isSourceTypeAvailable(ImagePickerSourceType type) {
    // The photo library is always offered. Every other source needs at least one capture device.
    if (type == ImagePickerSourceType::photoLibrary)
        return true;
    const auto devices = filters::Camera::availableDevices();
    return !devices.empty();
}

std::filesystem::path ImagePickerController::startFolder() const {
    // Without a chosen start folder, the pictures folder is looked up again on each call.
    return m_startFolder ? *m_startFolder : picturesFolder();
}

void ImagePickerController::loadView() {
    // A default root is set only when none exists, so a stack set up beforehand is kept.
    if (viewControllers().empty()) {
        const auto self = foundation::strongSelf(this);
        if (m_sourceType == ImagePickerSourceType::camera)
            setViewControllers({std::make_shared<CameraCaptureController>(self)}, false);
        else
            setViewControllers({std::make_shared<PhotoGridController>(self)}, false);
    }
    // The base class loads its view after the stack has its root.
    NavigationController::loadView();
    navigationBar()->setTintColor(pickerstyle::ink);
    if (m_sourceType == ImagePickerSourceType::camera) {
        setNavigationBarHidden(true);
        // The preview sits below the status bar, which stays dark above it.
        view()->setBackgroundColor(graphics::Color::black());
    }
}

void ImagePickerController::showFileBrowser() {
    pushViewController(
        std::make_shared<FileBrowserController>(foundation::strongSelf(this), startFolder()), true);
}

void ImagePickerController::cancel() {
    if (const auto d = delegate())
        d->imagePickerControllerDidCancel(*this);
    else
        dismiss(true);
}

void ImagePickerController::pickFile(const std::filesystem::path& file) {
    decodeAndFinish(file);
}

void ImagePickerController::pickAsset(const photos::Asset& asset) {
    decodeAndFinish(asset.originalFile());
}

void ImagePickerController::pickImage(graphics::ImagePtr image) {
    ImagePickerInfo info;
    // A null image gives info with only the media type. With no original image, finish skips
    // cropping.
    if (image)
        info[ImagePickerInfoKey::originalImage] = std::move(image);
    info[ImagePickerInfoKey::mediaType] = std::string(imageMediaType);
    finish(std::move(info));
}

void ImagePickerController::decodeAndFinish(const std::filesystem::path& file) {
    // One pick at a time: a second tap while a file decodes changes nothing.
    if (m_picking)
        return;
    // The flag is cleared only in the main-queue reply, and only if the picker still exists then.
    m_picking = true;
    // The HUD is dismissed in the reply even when the picker is gone by then.
    ProgressHUD::show();
    const auto weak = foundation::weakSelf(this);
    // The picker is captured weakly, so one released during decoding receives nothing.
    dispatch::globalQueue(dispatch::QoS::userInitiated).async([weak, file] {
        auto decoded = decodePictureFile(file, maximumFileBytes);
        dispatch::mainQueue().async([weak, file, decoded = std::move(decoded)]() mutable {
            ProgressHUD::dismiss();
            const auto self = weak.lock();
            if (!self)
                return;
            self->m_picking = false;
            const auto url = foundation::Url::fileURL(file);
            // URL and media type are always present. The original image is added only on success,
            // and a failure is kept in m_lastError and printed, so the delegate still gets the
            // info without an image.
            ImagePickerInfo info{{ImagePickerInfoKey::imageURL, url},
                                 {ImagePickerInfoKey::mediaURL, url},
                                 {ImagePickerInfoKey::mediaType, std::string(imageMediaType)}};
            if (decoded) {
                self->m_lastError.reset();
                info[ImagePickerInfoKey::originalImage] = std::move(decoded).value();
            } else {
                self->m_lastError = decoded.error();
                foundation::consolePrint("Image picker: " + decoded.error().message);
            }
            self->finish(std::move(info));
        });
    });
}

void ImagePickerController::finish(ImagePickerInfo info) {
    const auto original = info.find(ImagePickerInfoKey::originalImage);
    // A failed decode has no original image, so it is delivered directly without a crop screen.
    if (m_allowsEditing && original != info.end()) {
        const auto image = std::get<graphics::ImagePtr>(original->second);
        auto crop =
            std::make_shared<CropViewController>(CropViewCroppingStyle::defaultStyle, image);
        crop->setDoneButtonTitle("Choose");
        auto step = std::make_shared<EditingStep>(
            std::move(info), foundation::weakly(this, &ImagePickerController::deliver));
        crop->setDelegate(step);
        // The crop view holds its delegate weakly; the picker keeps the step.
        m_editingStep = step;
        pushViewController(crop, true);
        return;
    }
    deliver(info);
}

void ImagePickerController::deliver(const ImagePickerInfo& info) {
    // Without a delegate, the picker just dismisses itself and the info is dropped.
    if (const auto d = delegate())
        d->imagePickerControllerDidFinishPickingMediaWithInfo(*this, info);
    else
        dismiss(true);
}

} // namespace components
