/*
 * Holds one catalogue filter and turns its step lists into operations, operation groups and
 * running chains. The static helpers drop steps that cannot be made into operations.
 * `makeOperationGroup` wires a group through `chainOperations`. Both `apply` overloads take their
 * shape from `effects::planChain`. The still-picture overload connects and processes at once and
 * keeps nothing. The camera overload stores the stages it built, and `removeAllTargets` and
 * `captureNextFrame` later act on those stored stages.
 */
#include "effects/FilterDataModel.h"

#include "effects/FilterChainBuilders.h"

FilterDataModel::FilterDataModel(std::int64_t order, std::string name,
                                 std::string templateImageName,
                                 std::optional<DefaultFilters> defaultFilters,
                                 std::optional<std::vector<FilterData>> customFilters)
    : order(order), name(std::move(name)), templateImageName(std::move(templateImageName)),
      defaultFilters(std::move(defaultFilters)), customFilters(std::move(customFilters)) {
}

std::optional<std::vector<FilterOperation>>
FilterDataModel::operations(const std::vector<FilterData>& filterDatas) {
    // An empty list is absent. A non-empty list whose steps are all skipped gives an empty vector,
    // not an absent one.
    if (filterDatas.empty())
        return std::nullopt;
    std::vector<FilterOperation> result;
    for (const FilterData& step : filterDatas) {
        // A step whose name maps to no operation enum is skipped silently.
        const auto name = effects::filterOperationName(step.filterName);
        if (!name)
            continue;
        // `makeFilterOperation` returns null, for example when a named picture is missing from the
        // bundle, and such steps are left out.
        if (auto operation = effects::makeFilterOperation(*name, step.listProperty))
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
        const auto name = effects::filterOperationName(step.filterName);
        if (!name)
            continue;
        if (auto operation = effects::makeFilterOperation(*name, step.listProperty))
            result[step.filterName] = std::move(operation);
    }
    return result;
}

std::optional<std::map<std::string, FilterData>>
FilterDataModel::filterDataDictionary(const std::vector<FilterData>& filterDatas) {
    if (filterDatas.empty())
        return std::nullopt;
    std::map<std::string, FilterData> result;
    // Steps are copied under their name whether or not they make an operation; a duplicate name
    // keeps the later step.
    for (const FilterData& step : filterDatas)
        result[step.filterName] = step;
    return result;
}

void FilterDataModel::chainOperations(const std::shared_ptr<filters::ImageRelay>& input,
                                      const std::shared_ptr<filters::ImageRelay>& output,
                                      const std::vector<FilterOperation>& operations) {
    // With operations A and B this connects input → A, A → B and B → output. With none it connects
    // input → output.
    std::shared_ptr<filters::ImageSource> previous = input;
    for (const FilterOperation& operation : operations) {
        filters::connect(previous, operation);
        previous = operation;
    }
    filters::connect(previous, output);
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
    const ChainPlan plan = effects::planChain(defaultFilters);
    switch (plan.shape) {
    case ChainPlan::Shape::straight:
        filters::connect(pictureInput, pictureOutput);
        // Processing starts only after the whole chain is connected, so the picture passes through
        // every stage.
        pictureInput->processImage();
        return;
    case ChainPlan::Shape::beforeOnly:
        filters::connect(pictureInput, plan.before);
        filters::connect(plan.before, pictureOutput);
        pictureInput->processImage();
        return;
    case ChainPlan::Shape::unknownBlend:
        // Nothing is connected or processed, so `pictureOutput` never receives an image.
        return;
    case ChainPlan::Shape::blended:
        filters::connect(pictureInput, plan.before);
        effects::connectBlend(plan, pictureOutput);
        pictureInput->processImage();
        // The blend needs both of its inputs; the texture is processed after the source so that
        // both reach it.
        plan.texture->processImage();
        return;
    }
}

void FilterDataModel::apply(const std::shared_ptr<filters::Camera>& camera,
                            const std::shared_ptr<filters::RenderView>& renderView) {
    const ChainPlan plan = effects::planChain(defaultFilters);
    // A straight chain returns before the stored stages and `m_afterBlendFed` are touched.
    if (plan.shape == ChainPlan::Shape::straight) {
        filters::connect(camera, renderView);
        camera->startCapture();
        return;
    }
    // The after group is stored even when it will not be connected. `m_afterBlendFed` stays false
    // unless the blended path sets it.
    operationBeforeBlend = plan.before;
    operationAfterBlend = plan.after;
    m_afterBlendFed = false;
    switch (plan.shape) {
    case ChainPlan::Shape::straight:
    case ChainPlan::Shape::unknownBlend:
        return;
    case ChainPlan::Shape::beforeOnly:
        filters::connect(camera, plan.before);
        filters::connect(plan.before, renderView);
        camera->startCapture();
        return;
    case ChainPlan::Shape::blended:
        operationBlend = plan.blend;
        // True only when an after group exists, since `connectBlend` connects it only then.
        m_afterBlendFed = plan.after != nullptr;
        filters::connect(camera, plan.before);
        effects::connectBlend(plan, renderView);
        camera->startCapture();
        // The texture is processed once, after capture has started; camera frames then arrive as
        // the blend's first input.
        plan.texture->processImage();
        return;
    }
}

void FilterDataModel::removeAllTargets() {
    // Each stage is checked because a stage is stored only by the camera overload and only for
    // some shapes.
    if (operationBeforeBlend)
        operationBeforeBlend->removeAllTargets();
    if (operationBlend)
        operationBlend->removeAllTargets();
    if (operationAfterBlend)
        operationAfterBlend->removeAllTargets();
}

void FilterDataModel::captureNextFrame(const foundation::Url& url) {
    std::shared_ptr<filters::ImageSource> lastStage;
    // Example: a `beforeOnly` chain with an after list stores the after group with
    // `m_afterBlendFed` false, so the after group is passed over for the blend or the before
    // group.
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
    // The output becomes one more target of the last stage; the stage's existing targets stay
    // connected.
    filters::connect(lastStage, output);
}
