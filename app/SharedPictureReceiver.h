//===- app/SharedPictureReceiver.h - Opening the share screen on activation ===//
//
// The receiving end of sharing a picture with the program (the sending end is
// shell/SharedPictureSender.h). Run every time the scene becomes active: when
// the shared defaults hold an
// image under "ShareExtensionDataIdentifier" (kind code 4), the storyboard
// "Main" makes the share screen, the side-menu container's content
// navigation controller pops to its root (the home screen), animated, and
// pushes the share screen, animated. Whatever is presented at that moment
// stays; the pop and the push happen beneath it. The key stays in the
// defaults: the share screen takes it once it has appeared. Data that does
// not decode as an image, a storyboard without the scene, or a window of
// another shape stop the check without a word.
//
//===----------------------------------------------------------------------===//
#pragma once

class SceneDelegate;

namespace app {

void receiveSharedPicture(SceneDelegate& delegate);

} // namespace app
