/*
 * Forwards the key to the main bundle's lookup; the translator comment is ignored.
 */
#include "platform/foundation/LocalizedStrings.h"

#include "platform/foundation/Bundle.h"

namespace foundation {

std::string localizedString(std::string_view key, [[maybe_unused]] std::string_view comment) {
    return Bundle::main().localizedString(key);
}

} // namespace foundation
