//===- effects/FilterDataModel.h - A catalogue filter and its chains -------===//
//
// One filter of the catalogue. Instances are shared: the catalogue list, the
// sketch editor's view model and the sketch camera hold the same objects, so the
// live chain stored on a filter is seen by all of them.
//
// A filter's look is its default chain: the operations of `beforeBlend`, then an
// optional blend of that picture (first input) with a texture picture (second
// input), then the operations of `afterBlend`. It runs in two shapes:
//  - `apply(pictureInput, pictureOutput)`: on a still picture, processed at once;
//    nothing is kept on the filter;
//  - `apply(camera, renderView)`: on the live camera, capture started; the stages
//    are stored here (`operationBeforeBlend`, `operationBlend`,
//    `operationAfterBlend`) so the camera screen can disconnect them
//    (`removeAllTargets`) and save one frame (`captureNextFrame`).
// The shape is decided in this order:
//  1. no `beforeBlend`, or one whose operations list is empty: source → sink;
//  2. no blend: source → before group → sink (an after list alone is not used);
//  3. a blend other than "DissolveBlend" / "HardLightBlend": nothing runs;
//  4. a texture that is unnamed or missing from the bundle: as in 2;
//  5. source → before group → blend ← texture, then → after group → sink, or
//     blend → sink without an after list.
//
// Building, connecting and processing happen on the main thread; frames of a
// live chain then flow on the camera's thread.
//
//===----------------------------------------------------------------------===//
#pragma once

#include "effects/CatalogueRecords.h"
#include "effects/FilterOperationFactory.h"
#include "platform/filters/Camera.h"
#include "platform/filters/OperationGroup.h"
#include "platform/filters/PictureInput.h"
#include "platform/filters/PictureOutput.h"
#include "platform/filters/RenderView.h"
#include "platform/foundation/Url.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class FilterDataModel {
public:
    FilterDataModel(std::int64_t order, std::string name, std::string templateImageName,
                    std::optional<DefaultFilters> defaultFilters,
                    std::optional<std::vector<FilterData>> customFilters);

    // Catalogue fields, fixed once decoded.
    const std::int64_t order;
    const std::string name;
    // Image asset of the filter's thumbnail.
    const std::string templateImageName;
    // Without it the filter shows the picture unchanged.
    const std::optional<DefaultFilters> defaultFilters;
    // The operations the sketch editor lets the user adjust.
    const std::optional<std::vector<FilterData>> customFilters;

    // The stages of the last live chain built for this filter; replaced by the
    // next one, never cleared.
    std::shared_ptr<filters::OperationGroup> operationBeforeBlend;
    std::shared_ptr<filters::OperationGroup> operationAfterBlend;
    FilterOperation operationBlend;

    // The steps made into operations, in order; steps whose name is no operation
    // name, or whose picture is missing, are left out. Absent for an empty list.
    static std::optional<std::vector<FilterOperation>>
    operations(const std::vector<FilterData>& filterDatas);
    // The same, keyed by step name (a later step replaces an earlier one's).
    static std::optional<std::map<std::string, FilterOperation>>
    operationDictionary(const std::vector<FilterData>& filterDatas);
    // Every step under its name, whatever the name. Absent for an empty list.
    static std::optional<std::map<std::string, FilterData>>
    filterDataDictionary(const std::vector<FilterData>& filterDatas);
    // An operation group's configuration: input → operations in order → output,
    // or input → output for none.
    static void chainOperations(const std::shared_ptr<filters::ImageRelay>& input,
                                const std::shared_ptr<filters::ImageRelay>& output,
                                const std::vector<FilterOperation>& operations);
    // A new group configured over `operations`.
    static std::shared_ptr<filters::OperationGroup>
    makeOperationGroup(const std::vector<FilterOperation>& operations);

    void apply(const std::shared_ptr<filters::PictureInput>& pictureInput,
               const std::shared_ptr<filters::PictureOutput>& pictureOutput);
    void apply(const std::shared_ptr<filters::Camera>& camera,
               const std::shared_ptr<filters::RenderView>& renderView);

    // Disconnects the targets of the stored stages (before, blend, after); the
    // camera's and the texture's own targets stay.
    void removeAllTargets();
    // Saves the next frame leaving the live chain as PNG at `url`: taken from the
    // after group when the chain feeds it, else the blend, else the before
    // group. Without stored stages nothing is saved.
    void captureNextFrame(const foundation::Url& url);

private:
    // Whether the last live chain connected `operationAfterBlend`. An after list
    // without a usable blend is stored but never fed, and a capture from it
    // would wait forever.
    bool m_afterBlendFed = false;
};

using FilterDataModelPtr = std::shared_ptr<FilterDataModel>;
