//===- platform/components/desktop/DesktopShareActivities.h - Sharing on a desktop -===//
//
// What the share sheet (ui/controllers/ActivityViewController.h) offers on a
// Linux desktop, each only where it can work:
//
//   Save to Pictures       (activity type saveToFiles) writes each picture as a
//                          PNG into the XDG pictures folder (PicturesFolder.h)
//                          under a name nothing uses yet ("Velmora.png",
//                          "Velmora 2.png", …) and tells the person where.
//   Open in Another App    hands the picture to `xdg-open` (the desktop's
//                          default viewer).
//   E-mail                 opens a new message in the desktop's mail program
//                          through `xdg-email`: pictures attached, texts and
//                          addresses as its body, the sheet's subject.
//   Copy File Path         saves the pictures as Save to Pictures does and puts
//                          their paths on the clipboard.
//
// The two hand-overs need a desktop session (DesktopURLOpener::isDesktopSession)
// and their program on the PATH; otherwise they are not offered. Files handed
// to another program are written under the home's Shared/ folder first, never
// overwriting one. The programs are started through a launcher that is never
// waited for (DesktopURLOpener::startDetached by default); tests pass fakes.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/components/desktop/DesktopURLOpener.h"
#include "platform/ui/controllers/ActivityViewController.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace components {

namespace desktopActivityType {
inline const ui::ActivityType openInAnotherApp = "org.freedesktop.xdg-open";
inline const ui::ActivityType email = "org.freedesktop.xdg-email";
inline const ui::ActivityType copyFilePath = "app.velmora.CopyFilePath";
} // namespace desktopActivityType

struct DesktopShareServices {
    DesktopURLOpener::Launcher launch = DesktopURLOpener::startDetached;
    // Whether the program of that name can be started here.
    std::function<bool(const std::string& program)> canStart = canStartProgram;
    std::function<std::filesystem::path()> picturesFolder;        // default: PicturesFolder.h
    std::function<std::filesystem::path()> handOverFolder;        // default: the home's Shared/
    std::function<void(const std::string& text)> copyToClipboard; // default: the pasteboard

    // A desktop session, and `program` an executable file on the PATH.
    static bool canStartProgram(const std::string& program);
};

std::vector<std::shared_ptr<ui::Activity>> desktopShareActivities(DesktopShareServices services);

// Makes every share sheet offer them.
void installDesktopShareActivities(DesktopShareServices services = {});

} // namespace components
