/*
 * Maps each style case to its raw name by position in one table, and builds the list of all cases
 * from the case numbers 0 to 26.
 */
#include "effects/NSTDemoModel.h"

#include <utility>

namespace {

// Built on first use, so that it is ready for callers in other files' static
// initialisation too.
const std::array<std::string, NSTDemoModel::caseCount>& rawValues() {
    // Positions must match the Case order, because rawValue indexes this table by the case's
    // number; index 16, MuseModel, reads "Muse".
    static const std::array<std::string, NSTDemoModel::caseCount> values = {
        "ArtFilter1",   "ArtFilter2",    "ArtFilter5",  "ArtFilter6",        "ArtFilter7",
        "ArtFilter8",   "ArtFilter9",    "ArtFilter10", "ArtFilter11",       "ArtFilter12",
        "ArtFilter13",  "ArtFilter14",   "ArtFilter15", "ArtFilter16",       "ArtFilter17",
        "CandyModel",   "Muse",          "MosaicModel", "RainPrincessModel", "UdnieModel",
        "AvignonStyle", "GrayTreeStyle", "HorseStyle",  "LionStyle",         "MorningStyle",
        "OldManStyle",  "WomanStyle",
    };
    return values;
}

template <std::size_t... Index>
std::array<NSTDemoModel, NSTDemoModel::caseCount> makeAllCases(std::index_sequence<Index...>) {
    // Expands to one NSTDemoModel per index, in Case order.
    return {NSTDemoModel(static_cast<NSTDemoModel::Case>(Index))...};
}

} // namespace

const std::array<NSTDemoModel, NSTDemoModel::caseCount>& NSTDemoModel::allCases() {
    static const auto cases = makeAllCases(std::make_index_sequence<caseCount>());
    return cases;
}

std::optional<NSTDemoModel> NSTDemoModel::fromRawValue(std::string_view rawValue) {
    // The match is exact and case-sensitive: "Muse" gives MuseModel, but "MuseModel" or "muse"
    // give none.
    for (std::size_t i = 0; i < rawValues().size(); ++i)
        if (rawValues()[i] == rawValue)
            return static_cast<Case>(i);
    return std::nullopt;
}

const std::string& NSTDemoModel::rawValue() const {
    return rawValues()[static_cast<std::size_t>(m_case)];
}
