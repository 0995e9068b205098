//===- platform/components/picker/ImagePickerController.h - Picking a photo -------===//
//
// The system image picker: a navigation controller a screen presents to get
// one picture, from one of two sources.
//
//   photoLibrary   a grid of the photo library's pictures, newest last, and a
//                  "Files" button that opens a file browser on the person's
//                  pictures folder (PicturesFolder.h) to pick a JPEG, PNG or
//                  WebP file; `pickFile` does the same for a file dropped onto
//                  the window.
//   camera         a live preview of the camera (filters::Camera) with a
//                  shutter button.
//
// A pick ends in the delegate's finish callback with the info: for a picture
// file or a library picture, the original image (decoded with its EXIF
// orientation kept in the image), the image URL and the media URL (the file),
// and the media type "public.image"; for a camera shot, the image and the media
// type. With `allowsEditing`, the picture first goes through a crop view and the
// info also holds the edited image and its crop rectangle.
//
// A file that cannot be a picture (empty, damaged, not an image, larger than
// the decode limit or than `maximumFileBytes`) still ends in the finish callback,
// without an original image, so the caller takes its "invalid image" road;
// `lastError` says why. Files are read and decoded off the main queue, under
// the progress overlay; the callbacks run on the main queue.
//
// Cancel (the bar's "Cancel") calls the delegate's cancel callback, whose
// default dismisses the picker. Without a delegate the picker dismisses itself.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Url.h"
#include "platform/graphics/Image.h"
#include "platform/photos/Asset.h"
#include "platform/ui/controllers/NavigationController.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace components {

class ImagePickerController;

enum class ImagePickerSourceType { photoLibrary, camera };

enum class ImagePickerInfoKey {
    originalImage,
    editedImage,
    cropRect,
    imageURL,
    mediaType,
    mediaURL
};
using ImagePickerInfoValue =
    std::variant<graphics::ImagePtr, foundation::Url, std::string, graphics::Rect>;
using ImagePickerInfo = std::map<ImagePickerInfoKey, ImagePickerInfoValue>;

// The media type of every picture the picker hands over.
inline constexpr const char* imageMediaType = "public.image";

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;
    virtual void
    imagePickerControllerDidFinishPickingMediaWithInfo(ImagePickerController& picker,
                                                       const ImagePickerInfo& info) = 0;
    virtual void imagePickerControllerDidCancel(ImagePickerController& picker);
};

class ImagePickerController : public ui::NavigationController {
public:
    static constexpr std::uintmax_t maximumFileBytes = 256ull << 20;

    ImagePickerController();

    static bool isSourceTypeAvailable(ImagePickerSourceType type);

    ImagePickerSourceType sourceType() const { return m_sourceType; }
    // Chooses the first screen; set it before the picker is shown.
    void setSourceType(ImagePickerSourceType type) { m_sourceType = type; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; }
    // Held weakly.
    std::shared_ptr<ImagePickerControllerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<ImagePickerControllerDelegate> delegate) {
        m_delegate = std::move(delegate);
    }
    // Where the file browser opens; the pictures folder unless set.
    std::filesystem::path startFolder() const;
    void setStartFolder(std::filesystem::path folder) { m_startFolder = std::move(folder); }

    // Picks a picture file (the file browser's choice, or a file dropped on the window).
    void pickFile(const std::filesystem::path& file);
    // Picks a picture of the photo library.
    void pickAsset(const photos::Asset& asset);
    // Picks a picture made here (the camera's shot).
    void pickImage(graphics::ImagePtr image);
    void cancel();
    // Opens the file browser on `startFolder()`.
    void showFileBrowser();

    const std::optional<foundation::Error>& lastError() const { return m_lastError; }

    void loadView() override;

private:
    void decodeAndFinish(const std::filesystem::path& file);
    // Through the crop view first when editing is allowed and there is a picture.
    void finish(ImagePickerInfo info);
    void deliver(const ImagePickerInfo& info);

    ImagePickerSourceType m_sourceType = ImagePickerSourceType::photoLibrary;
    bool m_allowsEditing = false;
    std::weak_ptr<ImagePickerControllerDelegate> m_delegate;
    std::optional<std::filesystem::path> m_startFolder;
    std::optional<foundation::Error> m_lastError;
    bool m_picking = false;
    std::shared_ptr<void> m_editingStep;
};

// A picture file as the picker reads it: the whole file, decoded with its
// orientation flag; errors name the file and say what is wrong with it.
foundation::Result<graphics::ImagePtr> decodePictureFile(const std::filesystem::path& file,
                                                         std::uintmax_t maximumBytes);

} // namespace components
