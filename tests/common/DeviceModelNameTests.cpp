/*
 * Checks the mapping from hardware model identifiers to display names, and whether each name is on
 * the app configuration's device list. Each parameter row gives an identifier, an optional
 * simulator environment value, the expected name and the expected listing. A custom printer and a
 * case-name generator make failures readable. Two further tests fix the configuration's constant
 * values and show that the model name is computed once and returned by reference.
 */
#include "common/AppConfiguration.h"
#include "common/DeviceModelName.h"
#include "tests/support/CaseNames.h"

#include <cctype>
#include <gtest/gtest.h>
#include <map>

namespace {

struct ModelCase {
    const char* identifier;
    const char* simulatorVariable; // nullptr: the variable is absent
    const char* name;
    bool listed;
};

void PrintTo(const ModelCase& c, std::ostream* out) {
    *out << c.identifier;
    if (c.simulatorVariable)
        *out << " simulating " << c.simulatorVariable;
}

class DeviceModelNameTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(DeviceModelNameTest, MapsIdentifierToMarketingName) {
    const auto& c = GetParam();
    // The lambda stands in for the process environment. It answers only
    // SIMULATOR_MODEL_IDENTIFIER, and only when the row supplies a value, so every other lookup
    // reads as unset.
    const auto environment = [&c](const char* variable) -> std::optional<std::string> {
        if (std::string(variable) == "SIMULATOR_MODEL_IDENTIFIER" && c.simulatorVariable)
            return c.simulatorVariable;
        return std::nullopt;
    };
    const auto name = UIDevice::modelName(c.identifier, environment);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(AppConfiguration::shared().isListedDevice(name), c.listed);
}

// Unknown identifiers come back unchanged. Simulator identifiers take the environment's model and
// gain a "Simulator " prefix. A simulator without the variable gives "Simulator iOS". An unknown
// simulated model keeps its raw identifier after the prefix.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, DeviceModelNameTest,
    ::testing::Values(ModelCase{"iPhone8,4", nullptr, "iPhone SE", true},
                      ModelCase{"iPhone10,3", nullptr, "iPhone X", false},
                      ModelCase{"iPhone6,2", nullptr, "iPhone 5s", true},
                      ModelCase{"iPhone9,4", nullptr, "iPhone 7 Plus", true},
                      ModelCase{"iPad8,7", nullptr, "iPad Pro (12.9-inch) (3rd generation)", false},
                      ModelCase{"iPhone15,2", nullptr, "iPhone15,2", false},
                      ModelCase{"x86_64", "iPhone9,1", "Simulator iPhone 7", false},
                      ModelCase{"i386", nullptr, "Simulator iOS", false},
                      ModelCase{"x86_64", "iPhone99,9", "Simulator iPhone99,9", false},
                      // A simulator naming a simulator is mapped once, not forever.
                      ModelCase{"x86_64", "x86_64", "Simulator x86_64", false}),
    [](const testing::TestParamInfo<ModelCase>& info) {
        const ModelCase& c = info.param;
        // Several rows share the identifier x86_64 and differ only in the simulated model, so that
        // model is appended to keep each generated test name unique.
        return testsupport::caseName(c.simulatorVariable ? std::string(c.identifier) +
                                                               "_simulating_" + c.simulatorVariable
                                                         : c.identifier);
    });

TEST(AppConfigurationTest, FixedValues) {
    const auto& configuration = AppConfiguration::shared();
    EXPECT_EQ(configuration.appName, "Velmora");
    // shared() must hand back the same object on every call.
    EXPECT_EQ(&configuration, &AppConfiguration::shared());
    EXPECT_EQ(configuration.devices,
              (std::vector<std::string>{"iPhone 6s", "iPhone 6s Plus", "iPhone 7", "iPhone 7 Plus",
                                        "iPhone SE", "iPhone 5s"}));
}

TEST(DeviceModelNameTest, IsComputedOnceAndStable) {
    const std::string& first = UIDevice::modelName();
    // Comparing addresses rather than strings proves the second call returns the same stored
    // string instead of computing a new one.
    EXPECT_EQ(&first, &UIDevice::modelName());
    EXPECT_FALSE(first.empty());
}

} // namespace
