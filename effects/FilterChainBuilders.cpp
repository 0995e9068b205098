/*
 * Plans a catalogue filter's default chain from its before, blend and after step lists.
 * `planChain` builds the before group, the after group when its list yields operations, the blend
 * and the texture picture, but connects none of them. The plan's `shape` tells the caller how to
 * wire it. For a `blended` plan, `connectBlend` wires everything from the before group onward, and
 * the caller connects the source to `before` first.
 */
#include "effects/FilterChainBuilders.h"

#include "effects/FilterDataModel.h"
#include "effects/ImageAssets.h"

ChainPlan effects::planChain(const std::optional<DefaultFilters>& defaultFilters) {
    ChainPlan plan;
    // Without a before list the plan stays `straight`, with no groups made.
    if (!defaultFilters || !defaultFilters->beforeBlend)
        return plan;
    const auto beforeOperations = FilterDataModel::operations(*defaultFilters->beforeBlend);
    // `operations` is absent only for an empty list. A list whose steps all fail gives an empty
    // vector, so the plan still becomes `beforeOnly`, with a group that passes its input straight
    // to its output.
    if (!beforeOperations)
        return plan;
    plan.before = FilterDataModel::makeOperationGroup(*beforeOperations);
    // The after group is made even when no blend follows. Only a `blended` plan connects it.
    if (defaultFilters->afterBlend)
        if (const auto afterOperations = FilterDataModel::operations(*defaultFilters->afterBlend))
            plan.after = FilterDataModel::makeOperationGroup(*afterOperations);

    plan.shape = ChainPlan::Shape::beforeOnly;
    if (!defaultFilters->blend)
        return plan;
    const FilterData& step = *defaultFilters->blend;
    auto blend = effects::makeBlend(step.filterName, step.listProperty);
    // `makeBlend` returns null for any name other than the two blends.
    if (!blend) {
        plan.shape = ChainPlan::Shape::unknownBlend;
        return plan;
    }
    // A blend needs its texture as second input; without a usable one (unnamed
    // or missing from the bundle) the chain goes on without the blend.
    const auto textureName = effects::firstString(
        step.listProperty, effects::rawValue(FilterPropertyKey::texture_image_name));
    const auto textureImage = textureName ? effects::imageAsset(*textureName) : nullptr;
    if (!textureImage)
        return plan;
    plan.shape = ChainPlan::Shape::blended;
    plan.blend = std::move(blend);
    plan.texture = effects::makeStillPicture(textureImage);
    return plan;
}

void effects::connectBlend(const ChainPlan& plan,
                           const std::shared_ptr<filters::ImageConsumer>& sink) {
    // The before group is connected first so it becomes the blend's first input and the texture
    // its second.
    filters::connect(plan.before, plan.blend);
    filters::connect(plan.texture, plan.blend);
    if (plan.after) {
        filters::connect(plan.blend, plan.after);
        filters::connect(plan.after, sink);
    } else {
        filters::connect(plan.blend, sink);
    }
}
