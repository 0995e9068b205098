//===- platform/filters/PictureOutput.h - Frames out as pictures or PNG files ===//
//
// The end of a still-picture chain, or a tap on a live one. Each frame that
// arrives becomes a `graphics::ImagePtr` (premultiplied BGRA, scale 1, upright,
// the size of the frame) and is handed to the image callback; the output can
// also be told to save the next frame it receives as a PNG file.
//
// The Bool option, `onlyCaptureNextFrame` (default true): when true the output
// delivers one frame to its callback and ignores the rest; when false it
// delivers every frame it receives.
//
// The output reuses the pixels of pictures it delivered once nobody holds them
// any more (each picture is still a bitmap of its own): a caller that lets go
// of each picture keeps a running chain from mapping new pages every frame.
//
// The callback runs on the thread that carried the frame: the caller of
// `PictureInput::processImage()` for a still chain, the camera's capture thread
// for a live one. It may change connections but must not block on that thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/Pipeline.h"
#include "platform/foundation/Url.h"
#include "platform/graphics/Image.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>

namespace filters {

enum class PictureFileFormat { png };

class PictureOutput final : public ImageConsumer {
public:
    using ImageCallback = std::function<void(const graphics::ImagePtr& image)>;
    // Called after a save, on the frame's thread: nothing on success, else what failed.
    using SaveCompletion = std::function<void(const std::optional<std::string>& error)>;

    explicit PictureOutput(bool onlyCaptureNextFrame = true);

    bool onlyCaptureNextFrame() const;
    void setOnlyCaptureNextFrame(bool onlyCaptureNextFrame);

    void setImageAvailableCallback(ImageCallback callback);

    // The next frame that arrives is written to the file URL, atomically (a
    // reader never sees half a file); later frames are not saved. A URL that is
    // not a file URL is refused at save time through the completion.
    void saveNextFrameToURL(const foundation::Url& url, PictureFileFormat format,
                            SaveCompletion completion = {});

    int maximumInputs() const override { return 1; }
    void newFrame(const Frame& frame, int input) override;

private:
    struct PendingSave {
        foundation::Url url;
        PictureFileFormat format;
        SaveCompletion completion;
    };

    struct BitmapShelf;
    graphics::ImagePtr imageFromPool(const Frame& frame);

    mutable std::mutex m_mutex;
    std::shared_ptr<BitmapShelf> m_shelf;
    bool m_onlyCaptureNextFrame;
    bool m_delivered = false;
    ImageCallback m_callback;
    std::optional<PendingSave> m_pendingSave;
};

// The picture a frame shows, as a new image (scale 1, upright); null when no
// bitmap of that size can be made.
graphics::ImagePtr imageFromFrame(const Frame& frame);

} // namespace filters
