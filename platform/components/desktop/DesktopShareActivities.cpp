/*
 * Supplies desktop share activities for pictures: saving to a pictures folder, copying the saved
 * files' paths, opening them with xdg-open and e-mailing them with xdg-email. Each activity first
 * writes the shared pictures as PNG files under free names, then acts on the written paths.
 * DesktopShareServices provides folders, the clipboard and program launching; withDefaults fills
 * in a missing pictures folder, hand-over folder or clipboard hook before the four activities each
 * take a copy. canStartProgram requires a desktop session and an executable program on PATH.
 */
#include "platform/components/desktop/DesktopShareActivities.h"

#include "platform/components/desktop/PicturesFolder.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Home.h"
#include "platform/graphics/ImageEncoder.h"
#include "platform/ui/app/Pasteboard.h"

#include <algorithm>
#include <sstream>
#include <unistd.h>

namespace components {

namespace {

using ui::SharedItem;

// Null images and items of other kinds are skipped; order is kept.
std::vector<graphics::ImagePtr> picturesIn(const std::vector<SharedItem>& items) {
    std::vector<graphics::ImagePtr> pictures;
    for (const auto& item : items)
        if (const auto* image = std::get_if<graphics::ImagePtr>(&item); image && *image)
            pictures.push_back(*image);
    return pictures;
}

bool anyPicture(const std::vector<SharedItem>& items) {
    return !picturesIn(items).empty();
}

// A name in `folder` that nothing uses yet: "Velmora.png", "Velmora 2.png", ...
std::filesystem::path freeName(const std::filesystem::path& folder) {
    std::error_code error;
    for (int n = 1;; ++n) {
        auto candidate = folder / (n == 1 ? std::string("Velmora.png")
                                          : "Velmora " + std::to_string(n) + ".png");
        if (!std::filesystem::exists(candidate, error))
            return candidate;
    }
}

// Each picture as a PNG of its own in `folder`; the files written, or the first error.
foundation::Result<std::vector<std::filesystem::path>>
writePictures(const std::vector<graphics::ImagePtr>& pictures,
              const std::filesystem::path& folder) {
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::vector<std::filesystem::path> written;
    for (const auto& picture : pictures) {
        auto png = graphics::encodePng(*picture);
        if (!png)
            return png.error();
        // The name is chosen just before each write, so the pictures of one call take successive
        // numbers: the previous file already exists.
        const auto file = freeName(folder);
        VELMORA_TRY(foundation::writeAtomically(file, png.value()));
        written.push_back(file);
    }
    return written;
}

// Paths are separated by newlines, with none after the last.
std::string joinedLines(const std::vector<std::filesystem::path>& files) {
    std::string text;
    for (const auto& file : files)
        text += (text.empty() ? "" : "\n") + file.string();
    return text;
}

// One class serves two activities; copyPaths selects its type, its title, the clipboard step and
// the wording of its message.
class SaveToPictures : public ui::Activity {
public:
    SaveToPictures(DesktopShareServices services, bool copyPaths)
        : m_services(std::move(services)), m_copyPaths(copyPaths) {}
    ui::ActivityType activityType() const override {
        return m_copyPaths ? desktopActivityType::copyFilePath : ui::activityType::saveToFiles;
    }
    std::string title() const override {
        return m_copyPaths ? "Copy File Path" : "Save to Pictures";
    }
    bool canPerform(const std::vector<SharedItem>& items) const override {
        return anyPicture(items);
    }
    bool perform(const std::vector<SharedItem>& items, const std::string&) override {
        // Cleared first so that a failure never reports an earlier success.
        m_message.clear();
        const auto written = writePictures(picturesIn(items), m_services.picturesFolder());
        if (!written) {
            foundation::consolePrint(title() + " failed: " + written.error().message);
            m_message = "The picture could not be saved: " + written.error().message;
            return false;
        }
        const auto& files = written.value();
        if (m_copyPaths) {
            m_services.copyToClipboard(joinedLines(files));
            // Every file lands in the same folder, so for several files the first one's parent
            // names the folder.
            m_message = files.size() == 1
                            ? "Copied the path of " + files.front().string()
                            : "Copied the paths of " + std::to_string(files.size()) +
                                  " pictures saved in " + files.front().parent_path().string();
        } else {
            m_message = files.size() == 1
                            ? "Saved to " + files.front().string()
                            : "Saved " + std::to_string(files.size()) + " pictures to " +
                                  files.front().parent_path().string();
        }
        foundation::consolePrint(m_message);
        return true;
    }
    std::string completionMessage() const override { return m_message; }

private:
    DesktopShareServices m_services;
    bool m_copyPaths;
    std::string m_message;
};

class OpenInAnotherApp : public ui::Activity {
public:
    explicit OpenInAnotherApp(DesktopShareServices services) : m_services(std::move(services)) {}
    ui::ActivityType activityType() const override { return desktopActivityType::openInAnotherApp; }
    std::string title() const override { return "Open in Another App"; }
    bool canPerform(const std::vector<SharedItem>& items) const override {
        return anyPicture(items) && m_services.canStart("xdg-open");
    }
    bool perform(const std::vector<SharedItem>& items, const std::string&) override {
        const auto written = writePictures(picturesIn(items), m_services.handOverFolder());
        if (!written || written.value().empty()) {
            foundation::consolePrint("Open in Another App failed: " +
                                     (written ? "no picture" : written.error().message));
            return false;
        }
        bool started = true;
        // perform launches xdg-open once per written file. launch is called before && so that an
        // earlier failure does not skip the later files.
        for (const auto& file : written.value())
            started = m_services.launch({"xdg-open", file.string()}) && started;
        return started;
    }

private:
    DesktopShareServices m_services;
};

class Email : public ui::Activity {
public:
    explicit Email(DesktopShareServices services) : m_services(std::move(services)) {}
    ui::ActivityType activityType() const override { return desktopActivityType::email; }
    std::string title() const override { return "E-mail"; }
    bool canPerform(const std::vector<SharedItem>& items) const override {
        // Any item is enough, because text and URLs go into the body even when there is no
        // picture.
        return !items.empty() && m_services.canStart("xdg-email");
    }
    bool perform(const std::vector<SharedItem>& items, const std::string& subject) override {
        std::vector<std::string> command{"xdg-email"};
        if (!subject.empty())
            command.insert(command.end(), {"--subject", subject});
        std::string body;
        for (const auto& item : items) {
            // Texts and URLs join the body in item order, one per line; items of other kinds are
            // ignored.
            if (const auto* text = std::get_if<std::string>(&item))
                body += (body.empty() ? "" : "\n") + *text;
            else if (const auto* url = std::get_if<foundation::Url>(&item))
                body += (body.empty() ? "" : "\n") + url->absoluteString();
        }
        if (!body.empty())
            command.insert(command.end(), {"--body", body});
        // Pictures are written to the hand-over folder and attached with one --attach option each;
        // with no pictures the command goes without attachments.
        const auto written = writePictures(picturesIn(items), m_services.handOverFolder());
        if (!written) {
            foundation::consolePrint("E-mail failed: " + written.error().message);
            return false;
        }
        for (const auto& file : written.value())
            command.insert(command.end(), {"--attach", file.string()});
        return m_services.launch(command);
    }

private:
    DesktopShareServices m_services;
};

// Only empty hooks are filled in; hooks the caller supplied are kept.
DesktopShareServices withDefaults(DesktopShareServices services) {
    if (!services.picturesFolder)
        services.picturesFolder = picturesFolder;
    if (!services.handOverFolder)
        services.handOverFolder = [] {
            return foundation::homeSubdirectory("Shared");
        };
    if (!services.copyToClipboard)
        services.copyToClipboard = [](const std::string& text) {
            ui::Pasteboard::general().setContents({text}, {}, {});
        };
    return services;
}

} // namespace

// PATH is split on ':', and empty entries are skipped rather than read as the current folder:
// "/usr/local/bin::/usr/bin" checks two folders.
bool DesktopShareServices::canStartProgram(const std::string& program) {
    if (!DesktopURLOpener::isDesktopSession())
        return false;
    const auto path = foundation::Device::environmentValue("PATH");
    if (!path)
        return false;
    std::istringstream folders(*path);
    for (std::string folder; std::getline(folders, folder, ':');)
        if (!folder.empty() && access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

std::vector<std::shared_ptr<ui::Activity>> desktopShareActivities(DesktopShareServices services) {
    services = withDefaults(std::move(services));
    // The activities appear in this order, with Copy File Path last; each holds its own copy of
    // the services.
    return {std::make_shared<SaveToPictures>(services, false),
            std::make_shared<OpenInAnotherApp>(services), std::make_shared<Email>(services),
            std::make_shared<SaveToPictures>(services, true)};
}

void installDesktopShareActivities(DesktopShareServices services) {
    ui::ActivityViewController::setSystemActivities(desktopShareActivities(std::move(services)));
}

} // namespace components
