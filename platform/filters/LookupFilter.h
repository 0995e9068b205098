//===- platform/filters/LookupFilter.h - Colour lookup through a table picture ===//
//
// Maps each colour through a lookup picture: a 512x512 picture holding an 8x8
// grid of 64x64 tiles. Within a tile x follows red and y follows green; the
// blue index n = b·63 picks tile column n mod 8 and row ⌊n/8⌋. The two tiles
// around n (⌊n⌋ and ⌈n⌉) are sampled bilinearly, each inset by half a texel so
// tiles never bleed, and mixed by the fraction of n; the result is
// mix(original, looked up, intensity) with the original alpha (default 1).
//
// The table comes from `setLookupImage`: the picture input is kept by the
// filter and feeds it directly (it takes no connectable input); process it once
// to deliver the table. Until a table has arrived, pictures pass through
// unchanged.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "platform/filters/KernelParameters.h"
#include "platform/filters/LockedParameters.h"
#include "platform/filters/PictureInput.h"
#include "platform/filters/PointOperation.h"

#include <memory>

namespace filters {

class LookupFilter final : public PointOperation,
                           public std::enable_shared_from_this<LookupFilter> {
public:
    LookupFilter() : PointOperation(1) {}

    // Replaces the table picture; null removes it (pictures then pass through).
    void setLookupImage(const std::shared_ptr<PictureInput>& lookupImage);
    std::shared_ptr<PictureInput> lookupImage() const;

    float intensity() const { return m_parameters.get(&Parameters::intensity); }
    void setIntensity(float value) { m_parameters.set(&Parameters::intensity, value); }

private:
    class TableInput;
    using Parameters = kernels::LookupParameters;

    int internalInputs() const override { return 1; }
    PointStage stage(std::span<const Frame> inputs) override;

    std::shared_ptr<PictureInput> m_lookupImage;
    std::shared_ptr<const Framebuffer> m_preparedFor;
    std::shared_ptr<const void> m_coordinates;
    std::shared_ptr<TableInput> m_tableInput;
    LockedParameters<Parameters> m_parameters{parametersMutex(), {}};
};

} // namespace filters
