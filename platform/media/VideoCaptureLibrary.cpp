//===- platform/media/VideoCaptureLibrary.cpp - The video module, on first use ===//

#include "platform/media/VideoCaptureLibrary.h"

#include <dlfcn.h>
#include <mutex>

namespace media {

namespace {

// Joined onto each candidate folder.
constexpr const char* moduleFileName = "libvelmora_video_capture.so";

// Tries candidates in order and only records absent files for the message. The first file that
// exists decides: if it cannot be loaded or has another ABI version, the error is answered without
// trying later candidates.
foundation::Result<const VelmoraVideoCaptureFunctions*> load() {
    std::string tried;
    for (const auto& candidate : videoCaptureModuleCandidates()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) {
            tried += (tried.empty() ? "" : ", ") + candidate.string();
            continue;
        }
        // RTLD_NOW resolves every symbol now, so a missing dependency fails here rather than at a
        // first call. RTLD_LOCAL keeps the module's symbols out of other lookups.
        void* module = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            return foundation::Error{foundation::ErrorKind::unsupported,
                                     "the video module " + candidate.string() +
                                         " cannot be loaded: " + dlerror()};
        using EntryPoint = const VelmoraVideoCaptureFunctions* (*)();
        const auto entry =
            reinterpret_cast<EntryPoint>(dlsym(module, velmoraVideoCaptureEntryPoint));
        const auto* functions = entry ? entry() : nullptr;
        if (!functions || functions->abiVersion != velmoraVideoCaptureAbiVersion)
            return foundation::Error{foundation::ErrorKind::unsupported,
                                     "the video module " + candidate.string() +
                                         " belongs to another version of the program"};
        // Kept for the life of the process: captures may be open until its end.
        return functions;
    }
    return foundation::Error{foundation::ErrorKind::notFound,
                             "the video module is missing (looked for " + tried + ")"};
}

} // namespace

// With the executable at /opt/app/bin/prog, the first candidate is
// /opt/app/lib/velmora/libvelmora_video_capture.so. If /proc/self/exe cannot be read, only the
// build-tree path is tried.
std::vector<std::filesystem::path> videoCaptureModuleCandidates() {
    std::vector<std::filesystem::path> candidates;
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        candidates.push_back(executable.parent_path().parent_path() / "lib" / "velmora" /
                             moduleFileName);
    candidates.push_back(std::filesystem::path(VELMORA_VIDEO_CAPTURE_BUILD_DIR) / moduleFileName);
    return candidates;
}

// The result, success or error, is computed once and cached, and later calls copy it without
// retrying.
foundation::Result<const VelmoraVideoCaptureFunctions*> videoCaptureFunctions() {
    static std::once_flag once;
    static foundation::Result<const VelmoraVideoCaptureFunctions*> loaded =
        foundation::Error{"not loaded yet"};
    std::call_once(once, [] { loaded = load(); });
    return loaded;
}

} // namespace media
