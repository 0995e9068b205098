/*
 * Answers the advertising identifier. It is the all-zero form unless tracking is authorized;
 * otherwise it is the identifier kept in a JSON file under the home's Library folder, or a new
 * random one written there when the file is missing or unusable. A mutex serialises the read and
 * the write, so two first uses at once do not each make and keep a different identifier. A failed
 * write is reported on the console and the new identifier is still answered, so the next call
 * makes another one.
 */
#include "platform/tracking/AdvertisingIdentifier.h"

#include "platform/foundation/Console.h"
#include "platform/foundation/DataFiles.h"
#include "platform/foundation/Home.h"
#include "platform/foundation/JsonReading.h"
#include "platform/tracking/TrackingAuthorization.h"

#include <array>
#include <cstdio>
#include <mutex>
#include <random>

namespace tracking {

namespace {

std::mutex identifierMutex;

std::filesystem::path identifierFile() {
    return foundation::homeSubdirectory("Library") / "AdvertisingIdentifier.json";
}

// Accepts only the form randomIdentifier() writes: dashes at 8, 13, 18 and 23 and upper-case
// hexadecimal elsewhere. A kept identifier with lower-case digits therefore counts as missing and
// is replaced.
bool isWellFormed(const std::string& text) {
    if (text.size() != 36)
        return false;
    for (std::size_t index = 0; index < text.size(); ++index) {
        const char c = text[index];
        const bool dash = index == 8 || index == 13 || index == 18 || index == 23;
        if (dash ? c != '-' : !((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')))
            return false;
    }
    return true;
}

// A version-4 UUID from the system's entropy.
std::string randomIdentifier() {
    std::random_device entropy;
    std::array<unsigned char, 16> bytes{};
    for (auto& byte : bytes)
        byte = static_cast<unsigned char>(entropy() & 0xFF);
    // Marks the bytes as a version-4, variant-1 UUID: the high nibble of byte 6 becomes 4 and the
    // top two bits of byte 8 become 10.
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    std::string text;
    char pair[3];
    for (std::size_t index = 0; index < bytes.size(); ++index) {
        // Dashes before bytes 4, 6, 8 and 10 give the 8-4-4-4-12 groups: 32 hexadecimal digits
        // plus 4 dashes, 36 characters.
        if (index == 4 || index == 6 || index == 8 || index == 10)
            text += '-';
        std::snprintf(pair, sizeof pair, "%02X", bytes[index]);
        text += pair;
    }
    return text;
}

std::optional<std::string> keptIdentifier() {
    // A read failure, a value of the wrong shape or a malformed identifier all answer nullopt,
    // which the caller treats as nothing kept.
    const auto read = foundation::readJsonFile(identifierFile(), {.maxBytes = 4096});
    if (!read)
        return std::nullopt;
    const auto& json = read.value();
    if (!json.is_object() || !json.contains("identifier") || !json["identifier"].is_string())
        return std::nullopt;
    auto identifier = json["identifier"].get<std::string>();
    if (!isWellFormed(identifier))
        return std::nullopt;
    return identifier;
}

} // namespace

const std::string& zeroAdvertisingIdentifier() {
    static const std::string zeros = "00000000-0000-0000-0000-000000000000";
    return zeros;
}

std::string advertisingIdentifier() {
    if (trackingAuthorizationStatus() != TrackingAuthorizationStatus::authorized)
        return zeroAdvertisingIdentifier();
    // The lock is taken only after the authorization check, so callers without authorization never
    // touch the file.
    std::lock_guard lock(identifierMutex);
    if (auto kept = keptIdentifier())
        return *kept;
    auto identifier = randomIdentifier();
    const foundation::Json json = {{"identifier", identifier}};
    if (auto written = foundation::writeAtomically(
            identifierFile(), foundation::Data::fromString(foundation::printJson(json, 2) + "\n"));
        !written)
        foundation::consolePrint("Tracking: cannot keep the advertising identifier: " +
                                 written.error().message);
    return identifier;
}

} // namespace tracking
