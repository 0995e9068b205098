#include "effects/FilterDataModel.h"

FilterDataModel::FilterDataModel(std::int64_t order, std::string name,
                                 std::string templateImageName,
                                 std::optional<DefaultFilters> defaultFilters,
                                 std::optional<std::vector<FilterData>> customFilters)
    : order(order), name(std::move(name)), templateImageName(std::move(templateImageName)),
      defaultFilters(std::move(defaultFilters)), customFilters(std::move(customFilters)) {
}
