//===- platform/media/CameraConfiguration.cpp - Which device films where ----===//

#include "platform/media/CameraConfiguration.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"

#include <string>

namespace media {

namespace {

using foundation::Error;
using foundation::ErrorKind;
using Kind = CameraSourceSetting::Kind;

// An unsigned number is compared as unsigned, so a huge value cannot wrap into range. A signed one
// must lie from 0 to largestWebcamIndex. Anything else, such as 2.5 or a text, answers false, and
// the caller then tries the text form: 3 is an index, while -1 and 256 are not.
bool isWebcamIndex(const foundation::Json& value) {
    if (value.is_number_unsigned())
        return value.get<std::uint64_t>() <= static_cast<std::uint64_t>(largestWebcamIndex);
    if (value.is_number_integer())
        return value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= largestWebcamIndex;
    return false;
}

// Reads one source entry and ignores keys other than "source", "device", "file" and
// "framesPerSecond". Each error starts with `where`, such as "back[1]", so the console line points
// at the entry.
foundation::Result<CameraSourceSetting> parseSetting(const foundation::Json& entry,
                                                     const std::filesystem::path& bundleRoot,
                                                     const std::string& where) {
    if (!entry.is_object())
        return Error{ErrorKind::corrupt, where + ": not an object"};
    const auto source = entry.find("source");
    if (source == entry.end() || !source->is_string())
        return Error{ErrorKind::corrupt, where + ": \"source\" must be a text"};
    CameraSourceSetting setting;
    const auto kind = source->get<std::string>();
    if (kind == "device")
        setting.kind = Kind::device;
    else if (kind == "video")
        setting.kind = Kind::video;
    else if (kind == "picture")
        setting.kind = Kind::picture;
    else if (kind == "pattern")
        setting.kind = Kind::pattern;
    else
        return Error{ErrorKind::corrupt, where + ": unknown source \"" + kind + "\""};

    // The index test comes first, so the get<int> below only sees values from 0 to 255. A
    // non-empty text is kept as a device path as it stands.
    if (setting.kind == Kind::device) {
        const auto device = entry.find("device");
        if (device != entry.end() && isWebcamIndex(*device))
            setting.device = device->get<int>();
        else if (device != entry.end() && device->is_string() &&
                 !device->get<std::string>().empty())
            setting.device = device->get<std::string>();
        else
            return Error{ErrorKind::corrupt, where + ": \"device\" must be an index (0 to " +
                                                 std::to_string(largestWebcamIndex) +
                                                 ") or a device path"};
    }
    // A relative name is joined to the bundle root, so "camera/CameraScene.png" becomes
    // bundleRoot/camera/CameraScene.png and every parsed file is absolute.
    if (setting.kind == Kind::video || setting.kind == Kind::picture) {
        const auto file = entry.find("file");
        if (file == entry.end() || !file->is_string() || file->get<std::string>().empty())
            return Error{ErrorKind::corrupt, where + ": \"file\" must name a file"};
        const std::filesystem::path named = file->get<std::string>();
        setting.file = named.is_absolute() ? named : bundleRoot / named;
    }
    // The rate is checked for any kind. Only a picture passes it to its source, and only a
    // pattern's rate reaches the device. The bounds 1 and 240 are accepted; 0.5 is refused.
    if (const auto rate = entry.find("framesPerSecond"); rate != entry.end()) {
        if (!rate->is_number() || rate->get<double>() < 1 || rate->get<double>() > 240)
            return Error{ErrorKind::corrupt, where + ": \"framesPerSecond\" must be 1...240"};
        setting.framesPerSecond = rate->get<double>();
    }
    return setting;
}

// A missing key gives an empty list, which cameraDevices turns into no camera at that position; a
// key that is not a list is an error. Entries are parsed in order, and the first failing one
// decides the error.
foundation::Result<std::vector<CameraSourceSetting>>
parsePosition(const foundation::Json& json, const char* position,
              const std::filesystem::path& bundleRoot) {
    std::vector<CameraSourceSetting> settings;
    const auto list = json.find(position);
    if (list == json.end())
        return settings;
    if (!list->is_array())
        return Error{ErrorKind::corrupt, std::string("\"") + position + "\" must be a list"};
    for (std::size_t i = 0; i < list->size(); ++i) {
        const auto where = std::string(position) + "[" + std::to_string(i) + "]";
        settings.push_back(VELMORA_TRY(parseSetting((*list)[i], bundleRoot, where)));
    }
    return settings;
}

// Maps one setting onto its opener. A pattern answers a null source that still counts as success,
// so the device's loop stops at it and entries after a pattern are never tried.
foundation::Result<std::shared_ptr<filters::CameraFrameSource>>
open(const CameraSourceSetting& setting, int width, int height) {
    switch (setting.kind) {
    case Kind::device:
        return openWebcam(setting.device, width, height);
    case Kind::video:
        return openVideoFile(setting.file, width, height);
    case Kind::picture:
        return openStillPicture(setting.file, width, height, setting.framesPerSecond);
    case Kind::pattern:
        break;
    }
    return std::shared_ptr<filters::CameraFrameSource>();
}

// Builds one device whose opener owns its own copy of the position's list.
filters::CameraDevice device(filters::CameraPosition position,
                             std::vector<CameraSourceSetting> settings) {
    filters::CameraDevice device;
    device.position = position;
    // The pattern's pace when a pattern is what opens.
    for (const auto& setting : settings) {
        // Only the first pattern in the list sets the device's rate; without a pattern the device
        // keeps its own default.
        if (setting.kind == Kind::pattern) {
            device.framesPerSecond = setting.framesPerSecond;
            break;
        }
    }
    device.openSource = [settings = std::move(settings)](int width, int height)
        -> foundation::Result<std::shared_ptr<filters::CameraFrameSource>> {
        // Failures are gathered in order and joined with "; ". A back position whose webcam is
        // absent and whose picture cannot be decoded reports both reasons under notFound. The
        // first source that opens ends the loop at once.
        std::string reasons;
        for (const auto& setting : settings) {
            auto opened = open(setting, width, height);
            if (opened)
                return opened;
            reasons += (reasons.empty() ? "" : "; ") + opened.error().message;
        }
        return Error{ErrorKind::notFound, reasons};
    };
    return device;
}

} // namespace

foundation::Result<CameraConfiguration>
parseCameraConfiguration(const foundation::Json& json, const std::filesystem::path& bundleRoot) {
    // "back" is parsed before "front", so an error in the back list is the one reported even when
    // the front list is also malformed.
    if (!json.is_object())
        return Error{ErrorKind::corrupt, "the camera configuration is not a JSON object"};
    CameraConfiguration configuration;
    configuration.back = VELMORA_TRY(parsePosition(json, "back", bundleRoot));
    configuration.front = VELMORA_TRY(parsePosition(json, "front", bundleRoot));
    return configuration;
}

// The 0 in the picture's setting only fills the unused device field. The back tries the first
// webcam and then the bundle's picture. The front has only the second webcam, so without it the
// front camera cannot be created.
CameraConfiguration defaultCameraConfiguration(const std::filesystem::path& bundleRoot) {
    CameraSourceSetting firstWebcam{Kind::device, 0, {}, 30};
    CameraSourceSetting scene{Kind::picture, 0, bundleRoot / "camera" / "CameraScene.png", 30};
    CameraSourceSetting secondWebcam{Kind::device, 1, {}, 30};
    return {{firstWebcam, scene}, {secondWebcam}};
}

// A position with an empty list gets no device, which also keeps every opener's list non-empty.
// The back device, when present, comes first.
std::vector<filters::CameraDevice> cameraDevices(const CameraConfiguration& configuration) {
    std::vector<filters::CameraDevice> devices;
    if (!configuration.back.empty())
        devices.push_back(device(filters::CameraPosition::back, configuration.back));
    if (!configuration.front.empty())
        devices.push_back(device(filters::CameraPosition::front, configuration.front));
    return devices;
}

// Any failure, whether reading or parsing, replaces the whole file with the default, and nothing
// from a partly valid file is kept. An entry with an unknown kind, for instance, prints "Camera
// configuration: back[0]: unknown source ...; using the built-in cameras".
void installConfiguredCameras() {
    const auto bundle = foundation::Bundle::main();
    auto configuration = [&]() -> foundation::Result<CameraConfiguration> {
        auto json = bundle.jsonObject("CameraConfiguration", "json", "camera");
        if (!json)
            return std::move(json).error();
        return parseCameraConfiguration(json.value(), bundle.bundlePath());
    }();
    if (!configuration) {
        foundation::consolePrint("Camera configuration: " + configuration.error().message +
                                 "; using the built-in cameras");
        configuration = defaultCameraConfiguration(bundle.bundlePath());
    }
    filters::Camera::setAvailableDevices(cameraDevices(configuration.value()));
}

} // namespace media
