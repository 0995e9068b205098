// The default chain of a catalogue filter, on a still picture and on the camera.
#include "effects/FilterDataModel.h"
#include "effects/ImageAssets.h"
#include "platform/filters/Blends.h"

namespace {

using filters::connect;

// What a filter's default chain turns out to be, decided once for both shapes.
struct ChainPlan {
    enum class Shape {
        straight,     // source → sink
        beforeOnly,   // source → before → sink (no blend, or its texture is missing)
        unknownBlend, // a blend of another name: nothing runs
        blended,      // source → before → blend ← texture, → after → sink
    };
    Shape shape = Shape::straight;
    std::shared_ptr<filters::OperationGroup> before;
    std::shared_ptr<filters::OperationGroup> after;
    FilterOperation blend;
    std::shared_ptr<filters::PictureInput> texture;
};

FilterOperation makeBlend(const std::string& filterName) {
    if (filterName == rawValue(FilterOperationName::DissolveBlend))
        return std::make_shared<filters::DissolveBlend>();
    if (filterName == rawValue(FilterOperationName::HardLightBlend))
        return filters::BasicOperation::make("hardLightBlendFragment", 2);
    return nullptr;
}

bool isKnownBlend(const std::string& filterName) {
    return filterName == rawValue(FilterOperationName::DissolveBlend) ||
           filterName == rawValue(FilterOperationName::HardLightBlend);
}

ChainPlan planChain(const std::optional<DefaultFilters>& defaultFilters) {
    ChainPlan plan;
    if (!defaultFilters || !defaultFilters->beforeBlend)
        return plan;
    const auto beforeOperations = FilterDataModel::operations(*defaultFilters->beforeBlend);
    if (!beforeOperations)
        return plan;
    plan.before = FilterDataModel::makeOperationGroup(*beforeOperations);
    if (defaultFilters->afterBlend)
        if (const auto afterOperations = FilterDataModel::operations(*defaultFilters->afterBlend))
            plan.after = FilterDataModel::makeOperationGroup(*afterOperations);

    plan.shape = ChainPlan::Shape::beforeOnly;
    if (!defaultFilters->blend)
        return plan;
    const FilterData& step = *defaultFilters->blend;
    if (!isKnownBlend(step.filterName)) {
        plan.shape = ChainPlan::Shape::unknownBlend;
        return plan;
    }
    // A blend needs its texture as second input; without a usable one (unnamed
    // or missing from the bundle) the chain goes on without the blend.
    const auto textureName =
        firstString(step.listProperty, rawValue(FilterPropertyKey::texture_image_name));
    const auto textureImage = textureName ? imageAsset(*textureName) : nullptr;
    auto blend = makeBlend(step.filterName);
    if (!textureImage || !blend)
        return plan;
    if (auto dissolve = std::dynamic_pointer_cast<filters::DissolveBlend>(blend))
        if (const auto mix = firstFloat(step.listProperty, rawValue(FilterPropertyKey::mix)))
            dissolve->setMix(*mix);
    plan.shape = ChainPlan::Shape::blended;
    plan.blend = std::move(blend);
    plan.texture = makeStillPicture(textureImage);
    return plan;
}

// Before group → blend (its first input), texture → blend (its second), then the
// blend into the after group and on to the sink, or straight into the sink.
void connectBlend(const ChainPlan& plan, const std::shared_ptr<filters::ImageConsumer>& sink) {
    connect(plan.before, plan.blend);
    connect(plan.texture, plan.blend);
    if (plan.after) {
        connect(plan.blend, plan.after);
        connect(plan.after, sink);
    } else {
        connect(plan.blend, sink);
    }
}

} // namespace

std::optional<std::vector<FilterOperation>>
FilterDataModel::operations(const std::vector<FilterData>& filterDatas) {
    if (filterDatas.empty())
        return std::nullopt;
    std::vector<FilterOperation> result;
    for (const FilterData& step : filterDatas) {
        const auto name = filterOperationName(step.filterName);
        if (!name)
            continue;
        if (auto operation = makeFilterOperation(*name, step.listProperty))
            result.push_back(std::move(operation));
    }
    return result;
}

std::optional<std::map<std::string, FilterOperation>>
FilterDataModel::operationDictionary(const std::vector<FilterData>& filterDatas) {
    if (filterDatas.empty())
        return std::nullopt;
    std::map<std::string, FilterOperation> result;
    for (const FilterData& step : filterDatas) {
        const auto name = filterOperationName(step.filterName);
        if (!name)
            continue;
        if (auto operation = makeFilterOperation(*name, step.listProperty))
            result[step.filterName] = std::move(operation);
    }
    return result;
}

std::optional<std::map<std::string, FilterData>>
FilterDataModel::filterDataDictionary(const std::vector<FilterData>& filterDatas) {
    if (filterDatas.empty())
        return std::nullopt;
    std::map<std::string, FilterData> result;
    for (const FilterData& step : filterDatas)
        result[step.filterName] = step;
    return result;
}

void FilterDataModel::chainOperations(const std::shared_ptr<filters::ImageRelay>& input,
                                      const std::shared_ptr<filters::ImageRelay>& output,
                                      const std::vector<FilterOperation>& operations) {
    std::shared_ptr<filters::ImageSource> previous = input;
    for (const FilterOperation& operation : operations) {
        connect(previous, operation);
        previous = operation;
    }
    connect(previous, output);
}

std::shared_ptr<filters::OperationGroup>
FilterDataModel::makeOperationGroup(const std::vector<FilterOperation>& operations) {
    auto group = std::make_shared<filters::OperationGroup>();
    group->configureGroup(
        [&](const auto& input, const auto& output) { chainOperations(input, output, operations); });
    return group;
}

void FilterDataModel::apply(const std::shared_ptr<filters::PictureInput>& pictureInput,
                            const std::shared_ptr<filters::PictureOutput>& pictureOutput) {
    const ChainPlan plan = planChain(defaultFilters);
    switch (plan.shape) {
    case ChainPlan::Shape::straight:
        connect(pictureInput, pictureOutput);
        pictureInput->processImage();
        return;
    case ChainPlan::Shape::beforeOnly:
        connect(pictureInput, plan.before);
        connect(plan.before, pictureOutput);
        pictureInput->processImage();
        return;
    case ChainPlan::Shape::unknownBlend:
        return;
    case ChainPlan::Shape::blended:
        connect(pictureInput, plan.before);
        connectBlend(plan, pictureOutput);
        pictureInput->processImage();
        plan.texture->processImage();
        return;
    }
}

void FilterDataModel::apply(const std::shared_ptr<filters::Camera>& camera,
                            const std::shared_ptr<filters::RenderView>& renderView) {
    const ChainPlan plan = planChain(defaultFilters);
    if (plan.shape == ChainPlan::Shape::straight) {
        connect(camera, renderView);
        camera->startCapture();
        return;
    }
    operationBeforeBlend = plan.before;
    operationAfterBlend = plan.after;
    m_afterBlendFed = false;
    switch (plan.shape) {
    case ChainPlan::Shape::straight:
    case ChainPlan::Shape::unknownBlend:
        return;
    case ChainPlan::Shape::beforeOnly:
        connect(camera, plan.before);
        connect(plan.before, renderView);
        camera->startCapture();
        return;
    case ChainPlan::Shape::blended:
        operationBlend = plan.blend;
        m_afterBlendFed = plan.after != nullptr;
        connect(camera, plan.before);
        connectBlend(plan, renderView);
        camera->startCapture();
        plan.texture->processImage();
        return;
    }
}

void FilterDataModel::removeAllTargets() {
    if (operationBeforeBlend)
        operationBeforeBlend->removeAllTargets();
    if (operationBlend)
        operationBlend->removeAllTargets();
    if (operationAfterBlend)
        operationAfterBlend->removeAllTargets();
}

void FilterDataModel::captureNextFrame(const foundation::Url& url) {
    std::shared_ptr<filters::ImageSource> lastStage;
    if (operationAfterBlend && m_afterBlendFed)
        lastStage = operationAfterBlend;
    else if (operationBlend)
        lastStage = operationBlend;
    else if (operationBeforeBlend)
        lastStage = operationBeforeBlend;
    if (!lastStage)
        return;
    auto output = std::make_shared<filters::PictureOutput>();
    output->saveNextFrameToURL(url, filters::PictureFileFormat::png);
    connect(lastStage, output);
}
