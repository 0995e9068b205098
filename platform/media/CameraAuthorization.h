//===- platform/media/CameraAuthorization.h - May the program use the camera -===//
//
// Camera access for capturing video, as the system reports and remembers it:
// not determined until the person is asked, then what they answered (or
// restricted, when the device's owner forbids it). The answers are remembered in
// the home folder with the other permissions (platform/photos/Permissions.h), and
// a request shows the same permission prompt seam, for the camera.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <functional>

namespace media {

// The kinds of capture the program asks about.
enum class MediaType { video };

// Numbered as the phone platform numbers them.
enum class AuthorizationStatus { notDetermined, restricted, denied, authorized };

AuthorizationStatus authorizationStatus(MediaType mediaType);

// Answers whether access is granted: at once when the person already answered,
// else once they answered the prompt. The handler runs on a global queue, never
// on the caller's thread nor the main queue.
void requestAccess(MediaType mediaType, std::function<void(bool granted)> handler);

// The Settings page: the person changes the camera access.
void setAuthorizationStatus(MediaType mediaType, AuthorizationStatus status);

} // namespace media
