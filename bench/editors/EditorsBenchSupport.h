// What the editors' benchmarks share: one set-up for the run (a fresh home, the
// build's bundle, a phone screen at scale 2, the editors' interface files and the
// catalogue), the sample photograph drawn at a chosen size, and the sketch
// camera's live-path benchmarks, registered once the catalogue is loaded.
#pragma once

#include "platform/graphics/Image.h"

#include <filesystem>

std::filesystem::path editorsBenchHome();
void setUpEditorsBench();
graphics::ImagePtr sampleBenchPhoto(int width, int height);
// False when the sample photograph is missing.
bool registerLivePathBenchmarks();
