//===- platform/filters/Camera.cpp - A live source of frames ---------------===//

#include "platform/filters/Camera.h"

#include "platform/filters/Resample.h"
#include "platform/foundation/Console.h"

#include <algorithm>
#include <chrono>

namespace filters {

namespace {

// Guards the process's device list, which setAvailableDevices replaces and availableDevices
// copies.
std::mutex devicesMutex;

std::vector<CameraDevice>& devices() {
    // A function-local static, so the two default devices (back and front, 30 frames per second,
    // no picture, no source) exist before any caller replaces them.
    static std::vector<CameraDevice> list{{CameraPosition::back, 30, nullptr},
                                          {CameraPosition::front, 30, nullptr}};
    return list;
}

std::pair<int, int> presetSize(CapturePreset preset) {
    switch (preset) {
    case CapturePreset::preset640x480:
        return {640, 480};
    case CapturePreset::preset1280x720:
        return {1280, 720};
    case CapturePreset::preset1920x1080:
        return {1920, 1080};
    }
    // Reached only for a value outside the three enumerators.
    return {1280, 720};
}

const char* positionName(CameraPosition position) {
    return position == CameraPosition::back ? "back" : "front";
}

std::uint8_t toByte(float value) {
    // Clamps to 0...255, then adds 0.5 before truncating, so it rounds to the nearest byte: 127.6
    // becomes 128.1 and then 128.
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 255.0f) + 0.5f);
}

// Diagonal colour ramps drifting with time and a white square crossing the
// picture, so consecutive frames differ everywhere.
void patternRowBgra(std::uint8_t* out, int y, int width, int height, std::uint64_t index,
                    bool mirrored) {
    // t wraps every 1024 frames. The square moves 8 pixels a frame and wraps at width −
    // squareSize: at 640×480 it is 80 pixels wide and its left edge is (8·t) % 560.
    const int t = static_cast<int>(index % 1024);
    const int squareSize = std::max(8, height / 6);
    const int squareLeft = (t * 8) % std::max(1, width - squareSize);
    const bool squareRow = y >= height / 3 && y < height / 3 + squareSize;
    for (int column = 0; column < width; ++column) {
        const int x = mirrored ? width - 1 - column : column;
        std::uint8_t* pixel = out + 4 * column;
        if (squareRow && x >= squareLeft && x < squareLeft + squareSize) {
            pixel[0] = pixel[1] = pixel[2] = 255;
        } else {
            // The first channel's denominator grows with t as fast as its numerator can, so the
            // value never exceeds 255. At column 0 with t 0 it gives 0, and at the last column it
            // gives 255.
            pixel[0] =
                static_cast<std::uint8_t>((x + 2 * t) * 255 / std::max(1, width - 1 + 2 * t));
            pixel[1] = static_cast<std::uint8_t>((y * 255 / std::max(1, height - 1) + t) & 255);
            pixel[2] = static_cast<std::uint8_t>(((x + y) / 4 + 3 * t) & 255);
        }
        pixel[3] = 255;
    }
}

// The same scene as a YUV device would deliver it: full-resolution luma, one
// chroma pair per 2x2 block, converted with the BT.601 full-range matrix.
void patternRowYuv(std::uint8_t* out, int y, int width, int height, std::uint64_t index,
                   bool mirrored) {
    const int t = static_cast<int>(index % 1024);
    // Chroma uses y/2 and x/2, so each 2×2 block of pixels shares one Cb/Cr pair; 128 is
    // subtracted to centre both around zero before the matrix.
    const int chromaRow = y / 2;
    for (int column = 0; column < width; ++column) {
        const int x = mirrored ? width - 1 - column : column;
        const float luma = static_cast<float>(((x + y) / 3 + 2 * t) & 255);
        const float cb = static_cast<float>((x / 2 * 255 / std::max(1, width / 2) + t) & 255) - 128;
        const float cr =
            static_cast<float>((chromaRow * 255 / std::max(1, height / 2)) & 255) - 128;
        std::uint8_t* pixel = out + 4 * column;
        pixel[0] = toByte(luma + 1.772f * cb);
        pixel[1] = toByte(luma - 0.344136f * cb - 0.714136f * cr);
        pixel[2] = toByte(luma + 1.402f * cr);
        pixel[3] = 255;
    }
}

} // namespace

void Camera::setAvailableDevices(std::vector<CameraDevice> list) {
    std::lock_guard lock(devicesMutex);
    devices() = std::move(list);
}

std::vector<CameraDevice> Camera::availableDevices() {
    std::lock_guard lock(devicesMutex);
    return devices();
}

foundation::Result<std::shared_ptr<Camera>>
Camera::make(CapturePreset preset, CameraPosition position, bool captureAsYUV) {
    // Works on a copy taken under the lock and picks the first device at that position.
    const auto list = availableDevices();
    const auto device = std::find_if(list.begin(), list.end(),
                                     [&](const CameraDevice& d) { return d.position == position; });
    if (device == list.end())
        return foundation::Error{std::string("no ") + positionName(position) +
                                 " camera is available"};
    if (device->picture && !device->picture->bitmap())
        return foundation::Error{std::string("the ") + positionName(position) +
                                 " camera's picture has no pixels"};
    const auto [width, height] = presetSize(preset);
    std::shared_ptr<CameraFrameSource> source;
    // An opener's error returns from make at once; an opener that answers null leaves the camera
    // on its picture or pattern.
    if (device->openSource)
        source = VELMORA_TRY(device->openSource(width, height));
    return std::make_shared<Camera>(Token{}, *device, width, height, captureAsYUV,
                                    std::move(source));
}

Camera::Camera(Token, CameraDevice device, int width, int height, bool captureAsYUV,
               std::shared_ptr<CameraFrameSource> source)
    : m_device(std::move(device)), m_width(width), m_height(height), m_captureAsYUV(captureAsYUV),
      m_source(std::move(source)) {
    // The picture is stretched once, here, and only when no source is open; frames then copy its
    // rows.
    if (m_device.picture && !m_source) {
        FramebufferPool pool;
        m_picture =
            stretched(Framebuffer::wrapping(m_device.picture->bitmap()), width, height, pool);
    }
}

Camera::~Camera() {
    // When the destructor runs on the capture thread itself, stopCapture cannot join that thread,
    // so it is detached instead.
    stopCapture();
    if (m_thread.joinable())
        m_thread.detach();
}

void Camera::startCapture() {
    std::unique_lock lock(m_mutex);
    if (m_capturing)
        return;
    // A thread left finishing by an earlier stop is joined with the lock released, because its
    // loop needs m_mutex to see the cleared flag and exit. Another caller may start a capture
    // meanwhile, hence the second check.
    if (m_thread.joinable()) {
        // A stop requested from the capture thread itself left it finishing.
        if (m_thread.get_id() == std::this_thread::get_id())
            return;
        std::thread finishing = std::move(m_thread);
        lock.unlock();
        finishing.join();
        lock.lock();
        if (m_capturing || m_thread.joinable())
            return;
    }
    m_capturing = true;
    m_thread = std::thread([this] { capture(); });
}

void Camera::stopCapture() {
    std::thread finishing;
    {
        std::lock_guard lock(m_mutex);
        // The flag is cleared under the lock and the wait is woken outside it. The join happens
        // outside the lock too, because the capture loop takes m_mutex before it can return.
        m_capturing = false;
        if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id())
            finishing = std::move(m_thread);
    }
    m_wake.notify_all();
    if (finishing.joinable())
        finishing.join();
}

bool Camera::isCapturing() const {
    std::lock_guard lock(m_mutex);
    return m_capturing;
}

bool Camera::horizontallyMirrorFrontFacingCamera() const {
    return m_mirror.load();
}

void Camera::setHorizontallyMirrorFrontFacingCamera(bool mirror) {
    m_mirror.store(mirror);
}

void Camera::produceFrame(std::uint64_t index, Framebuffer& output) const {
    // Only a front device with mirroring on is mirrored; pixels are copied as 4-byte units from
    // the reversed column.
    const bool mirrored = m_mirror.load() && m_device.position == CameraPosition::front;
    for (int y = 0; y < m_height; ++y) {
        std::uint8_t* out = output.mutableRow(y);
        if (m_picture) {
            const std::uint8_t* in = m_picture->row(y);
            for (int x = 0; x < m_width; ++x)
                std::copy_n(in + 4 * (mirrored ? m_width - 1 - x : x), 4, out + 4 * x);
        } else if (m_captureAsYUV) {
            patternRowYuv(out, y, m_width, m_height, index, mirrored);
        } else {
            patternRowBgra(out, y, m_width, m_height, index, mirrored);
        }
    }
}

foundation::Result<void> Camera::readFromSource(Framebuffer& output) const {
    VELMORA_TRY(m_source->readFrame(output));
    // A source's frame is mirrored after reading, by reversing each row's 32-bit pixels in place.
    if (m_mirror.load() && m_device.position == CameraPosition::front) {
        for (int y = 0; y < m_height; ++y) {
            auto* pixels = reinterpret_cast<std::uint32_t*>(output.mutableRow(y));
            std::reverse(pixels, pixels + m_width);
        }
    }
    return {};
}

void Camera::capture() {
    using Clock = std::chrono::steady_clock;
    // A rate of 0 turns pacing off, and the interval, which is clamped to at most one second, is
    // then never used. At 30 frames per second the interval is about 33.3 ms.
    const double framesPerSecond =
        m_source ? m_source->framesPerSecond() : m_device.framesPerSecond;
    const bool paced = framesPerSecond > 0;
    const auto interval = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / std::max(1.0, framesPerSecond)));
    auto nextFrame = Clock::now();
    for (std::uint64_t index = 0;; ++index) {
        {
            std::unique_lock lock(m_mutex);
            if (!m_capturing)
                return;
        }
        // When the pool gives no buffer, this frame is skipped but the pacing below still runs.
        if (auto buffer = m_pool.acquire(m_width, m_height)) {
            if (!m_source) {
                produceFrame(index, *buffer);
            } else if (auto read = readFromSource(*buffer); !read) {
                foundation::consolePrint("Camera stopped: " + read.error().message);
                std::lock_guard lock(m_mutex);
                m_capturing = false;
                return;
            }
            // Targets run on the capture thread; the count rises only after they return.
            updateTargets(Frame(std::move(buffer)));
            m_frameCount.fetch_add(1);
        }
        // Paced frames follow a fixed schedule from the first frame, so a slow frame does not
        // shift later ones; unpaced frames wait until now, which returns at once unless stopped.
        nextFrame = paced ? nextFrame + interval : Clock::now();
        std::unique_lock lock(m_mutex);
        // Pacing of a real device's frame clock; stopping cuts the wait short.
        m_wake.wait_until(lock, nextFrame, [&] { return !m_capturing; });
        if (!m_capturing)
            return;
    }
}

} // namespace filters
