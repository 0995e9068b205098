// velmora-model-trial FILE INPUT OUTPUT WIDTH HEIGHT
//
// Compiles, loads and runs one model file once, as ModelTrial.h describes, in a
// process of its own. Exits 0 when the model ran and gave its picture; otherwise
// says why in one line on stderr and exits 1 (or dies, which is what the process
// is for).
#include "platform/ml/ModelTrial.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <sys/resource.h>

namespace {

bool toInt(std::string_view text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value > 0;
}

} // namespace

int main(int argc, char** argv) {
    // A crash here is expected from time to time; it must not leave core files.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    ml::ModelExpectation expected;
    if (argc != 6 || !toInt(argv[4], expected.width) || !toInt(argv[5], expected.height)) {
        std::fprintf(stderr, "usage: velmora-model-trial FILE INPUT OUTPUT WIDTH HEIGHT\n");
        return 2;
    }
    expected.inputName = argv[2];
    expected.outputName = argv[3];
    const auto ran = ml::runModelOnce(argv[1], expected);
    if (!ran) {
        std::fprintf(stderr, "%s\n", ran.error().message.c_str());
        return 1;
    }
    return 0;
}
