/*
 * Answers from the map a DictionaryFeatureProvider holds: the names come back as a sorted set, and
 * a name not in the map yields an empty optional.
 */
#include "platform/ml/FeatureProvider.h"

namespace ml {

std::set<std::string> DictionaryFeatureProvider::featureNames() const {
    std::set<std::string> names;
    for (const auto& [name, value] : m_values)
        names.insert(name);
    return names;
}

std::optional<FeatureValue>
DictionaryFeatureProvider::featureValueForName(const std::string& name) const {
    const auto found = m_values.find(name);
    if (found == m_values.end())
        return std::nullopt;
    return found->second;
}

} // namespace ml
