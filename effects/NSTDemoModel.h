//===- effects/NSTDemoModel.h - The painting styles of the style editor ---===//
//
// The 27 styles in the order of the editor's style strip; the first is the one the
// editor runs first. A style's raw value names both its model file (the store adds
// ".mlmodel") and its thumbnail image asset. Equality and hashing follow the raw
// value, which is unique to each case.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class NSTDemoModel {
public:
    enum Case {
        artFilter1,
        artFilter2,
        artFilter5,
        artFilter6,
        artFilter7,
        artFilter8,
        artFilter9,
        artFilter10,
        artFilter11,
        artFilter12,
        artFilter13,
        artFilter14,
        artFilter15,
        artFilter16,
        artFilter17,
        CandyModel,
        MuseModel,
        MosaicModel,
        RainPrincessModel,
        UdnieModel,
        Avigon,
        GrayTree,
        Horse,
        Lion,
        Morning,
        OldMan,
        Woman,
    };
    static constexpr std::size_t caseCount = 27;

    constexpr NSTDemoModel(Case value) : m_case(value) {}

    static const std::array<NSTDemoModel, caseCount>& allCases();
    // The case with that raw value, or none for any other text.
    static std::optional<NSTDemoModel> fromRawValue(std::string_view rawValue);

    const std::string& rawValue() const;
    constexpr Case value() const { return m_case; }

    friend constexpr bool operator==(NSTDemoModel, NSTDemoModel) = default;

private:
    Case m_case;
};

template <> struct std::hash<NSTDemoModel> {
    std::size_t operator()(NSTDemoModel model) const noexcept {
        return std::hash<std::string>()(model.rawValue());
    }
};
