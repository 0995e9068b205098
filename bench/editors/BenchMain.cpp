// The editors' benchmark run: the shared set-up first, because the sketch
// camera's benchmarks are one per catalogue filter and need the catalogue.
#include "EditorsBenchSupport.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <system_error>

int main(int argc, char** argv) {
    setUpEditorsBench();
    if (!registerLivePathBenchmarks()) {
        std::fprintf(stderr, "editors_bench: samples/chelsea.png is missing\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(editorsBenchHome(), ignored);
    return 0;
}
