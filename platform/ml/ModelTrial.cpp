/*
 * Decides in two stages whether a model file from outside may be kept. checkModelFile() parses and
 * checks the file in this process and compares its names and size with the caller's expectation.
 * tryModelFile() then runs a helper executable on the same file in a child process: it reads the
 * helper's stderr through a pipe under a deadline and turns timeouts, signals and non-zero exits
 * into refusals. runModelOnce() is the helper's work: compile, load, remove the compiled form and
 * predict once on a mid-grey picture. modelTrialHelper() finds the helper by walking up from
 * /proc/self/exe.
 */
#include "platform/ml/ModelTrial.h"

#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Url.h"
#include "platform/ml/Model.h"
#include "platform/ml/OnnxModelCheck.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// posix_spawn is passed this so the helper inherits the program's environment.
extern char** environ;

namespace ml {

namespace {

using foundation::Error;
using foundation::ErrorKind;
using foundation::Result;

constexpr const char* helperName = "velmora-model-trial";
// A chunk is appended whole while the message is under this limit, so a message at 4000 bytes can
// grow to 4512. Later chunks are still read and dropped, so the helper never blocks on a full
// pipe.
constexpr std::size_t messageLimit = 4096;

// All four values must match; the message gives the model's side and the expected side in full.
Result<void> matches(const ModelDescription& d, const ModelExpectation& expected) {
    if (d.inputName != expected.inputName || d.outputName != expected.outputName ||
        d.inputWidth != expected.width || d.inputHeight != expected.height)
        return Error(ErrorKind::corrupt,
                     "the model takes \"" + d.inputName + "\" at " + std::to_string(d.inputWidth) +
                         " x " + std::to_string(d.inputHeight) + " and gives \"" + d.outputName +
                         "\"; its style takes \"" + expected.inputName + "\" at " +
                         std::to_string(expected.width) + " x " + std::to_string(expected.height) +
                         " and gives \"" + expected.outputName + "\"");
    return {};
}

// Closes a descriptor when it goes.
struct Descriptor {
    // -1 means there is nothing to close. Setting fd to -1 after closing it by hand keeps the
    // destructor from closing it a second time.
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
};

// Reads what the helper says until it closes its end or the time is up.
bool readUntilClosed(int fd, std::string& message, std::chrono::steady_clock::time_point end) {
    // Returns false only when the deadline has passed. It returns true at end of file, on a read
    // error, or on a poll error other than EINTR, so in those cases the caller waits for the child
    // instead of killing it.
    char chunk[512];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            end - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd p{fd, POLLIN, 0};
        // Each poll waits at most one second, and the time left is measured again every round: a
        // 2.5 s budget polls for about 1000, 1000 and then 500 ms.
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR)
            return true;
        // Zero means the slice ran out with nothing to read, and a negative count here can only be
        // EINTR; both go round again.
        if (ready <= 0)
            continue;
        const auto n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero is end of file: every holder of the write end, the helper included, has closed it.
        if (n <= 0)
            return true;
        if (message.size() < messageLimit)
            message.append(chunk, static_cast<std::size_t>(n));
    }
}

// Uses the stream's default formatting, so 60 prints as "60" and 0.5 as "0.5".
std::string seconds(double value) {
    std::ostringstream text;
    text << value;
    return text.str();
}

// Keeps the text up to the first newline (all of it when there is none), then at most 300
// characters of that.
std::string firstLine(std::string text) {
    text = text.substr(0, text.find('\n'));
    return text.substr(0, 300);
}

Result<void> runHelper(const std::filesystem::path& helper, const std::filesystem::path& file,
                       const ModelExpectation& expected, double timeLimitSeconds) {
    int ends[2];
    // O_CLOEXEC keeps both ends out of any other program this process starts. The dup2 onto stderr
    // below makes a copy without that flag, so only the helper's stderr stays open across the
    // exec.
    if (::pipe2(ends, O_CLOEXEC) != 0)
        return Error(ErrorKind::io,
                     std::string("cannot talk to the model trial: ") + std::strerror(errno));
    Descriptor reading{ends[0]};
    Descriptor writing{ends[1]};
    // The helper's argument order is fixed: the file, input name, output name, width and height.
    // argv[0] is also the path posix_spawn runs.
    const std::vector<std::string> arguments{helper.string(),
                                             file.string(),
                                             expected.inputName,
                                             expected.outputName,
                                             std::to_string(expected.width),
                                             std::to_string(expected.height)};
    std::vector<char*> argv;
    for (const auto& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, writing.fd, STDERR_FILENO);
    pid_t child = 0;
    // posix_spawn returns an error number instead of setting errno, so that number is what
    // strerror gets.
    const int failed = ::posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed)
        return Error(ErrorKind::notFound, "cannot start the model trial " + helper.string() + ": " +
                                              std::strerror(failed));
    ::close(writing.fd);
    // The parent's copy of the write end is closed above, so end of file arrives once the helper
    // closes its stderr or exits; without that close, each read would run to the deadline.
    writing.fd = -1;

    std::string message;
    // The double seconds become a steady_clock duration, so 0.5 gives a deadline 500 ms from now.
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                         std::chrono::duration<double>(timeLimitSeconds));
    const bool finished = readUntilClosed(reading.fd, message, end);
    // The helper is killed only on timeout, but it is always waited for, so no child is left as a
    // zombie.
    if (!finished)
        ::kill(child, SIGKILL);
    int status = 0;
    // waitpid is retried while a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!finished)
        return Error(ErrorKind::timedOut, "the model did not finish its trial run within " +
                                              seconds(timeLimitSeconds) + " s");
    // The kill sent on timeout is already reported above, so a signal here came from elsewhere,
    // such as a crash in the runtime.
    if (WIFSIGNALED(status))
        return Error(ErrorKind::corrupt, "the model's trial run crashed (signal " +
                                             std::to_string(WTERMSIG(status)) + ")");
    // A silent failure reports its exit status; otherwise the first line of what the helper wrote
    // to stderr is shown.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Error(ErrorKind::corrupt,
                     "the model's trial run failed: " +
                         (message.empty() ? "status " + std::to_string(WEXITSTATUS(status))
                                          : firstLine(message)));
    return {};
}

// Tries "<parent of folder>/libexec/.../helper" for folder and up to three of its ancestors. From
// /opt/x/bin it tries /opt/x/libexec first, then /opt/libexec, then /libexec, and it stops at the
// root, whose parent is itself. The candidate must be a regular file that this process may
// execute.
std::optional<std::filesystem::path> helperAbove(std::filesystem::path folder) {
    for (int level = 0; level < 4 && !folder.empty(); ++level, folder = folder.parent_path()) {
        const auto candidate = folder.parent_path() / "libexec" / "velmora" / helperName;
        std::error_code error;
        if (std::filesystem::is_regular_file(candidate, error) &&
            ::access(candidate.c_str(), X_OK) == 0)
            return candidate;
        if (folder == folder.parent_path())
            break;
    }
    return std::nullopt;
}

} // namespace

// Reads, parses and checks the file with the same limits compileModel() uses, then takes the width
// from dims[3] and the height from dims[2] for the comparison. Nothing is written and no network
// is built.
Result<void> checkModelFile(const std::filesystem::path& file, const ModelExpectation& expected) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return Error(ErrorKind::notFound, "no model file at " + file.string());
    const auto bytes = VELMORA_TRY(foundation::readFile(file, Model::fileSizeLimitBytes));
    const auto model = VELMORA_TRY(readOnnxModel(bytes.bytes()));
    const auto checked = VELMORA_TRY(checkOnnxModel(
        model, {.memoryBytes = Model::memoryLimitBytes, .maximumSide = PixelBuffer::maximumSide}));
    const auto& dims = checked.input.dims;
    return matches({checked.input.name, checked.output.name, static_cast<int>(dims[3]),
                    static_cast<int>(dims[2])},
                   expected);
}

Result<void> tryModelFile(const std::filesystem::path& file, const ModelExpectation& expected,
                          const ModelTrialOptions& options) {
    // The in-process check runs first, so a file refused here never starts a child. A helper given
    // in options is used instead of searching for one.
    VELMORA_TRY(checkModelFile(file, expected));
    const auto helper = options.helper ? options.helper : modelTrialHelper();
    if (!helper)
        return Error(ErrorKind::notFound, std::string("the model trial ") + helperName +
                                              " is not installed beside the program");
    return runHelper(*helper, file, expected, options.timeLimitSeconds);
}

Result<void> runModelOnce(const std::filesystem::path& file, const ModelExpectation& expected) {
    VELMORA_TRY(checkModelFile(file, expected));
    const auto compiled = VELMORA_TRY(Model::compileModel(foundation::Url::fileURL(file)));
    // The compiled form is removed right after loading, whether or not the load succeeded, so a
    // failed load leaves no temporary folder behind.
    auto model = Model::load(compiled);
    Model::removeCompiledModel(compiled);
    if (!model)
        return std::move(model).error();
    // The loaded description is compared again, since load() read it back from the compiled
    // folder.
    VELMORA_TRY(matches(model.value()->description(), expected));
    auto buffer = VELMORA_TRY(PixelBuffer::create(expected.width, expected.height));
    {
        PixelBufferLock lock(*buffer);
        // Every byte, including alpha and any row padding, becomes 128, so each pixel is a
        // mid-grey of 128, 128, 128 with alpha 128. The length bytesPerRow() * height covers the
        // whole buffer.
        std::memset(buffer->baseAddress(), 128,
                    static_cast<std::size_t>(buffer->bytesPerRow()) * expected.height);
    }
    std::map<std::string, FeatureValue> values;
    values.emplace(expected.inputName, FeatureValue::withPixelBuffer(std::move(buffer)));
    // A prediction counts as a success when its result holds a value under the expected output
    // name.
    const auto output = VELMORA_TRY(model.value()->prediction(DictionaryFeatureProvider(values)));
    if (!output->featureValueForName(expected.outputName))
        return Error(ErrorKind::corrupt,
                     "the model gave no picture named \"" + expected.outputName + "\"");
    return {};
}

// On Linux, /proc/self/exe links to the running executable. Where it cannot be read, no helper is
// found, and tryModelFile() then refuses every file.
std::optional<std::filesystem::path> modelTrialHelper() {
    std::error_code error;
    const auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return std::nullopt;
    return helperAbove(executable.parent_path());
}

} // namespace ml
