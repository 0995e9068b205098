//===- platform/foundation/LocalizedStrings.h - Text shown to people -------===//
//
// localizedString() looks a key up in the main bundle's default strings table
// (Localizable.json of the preferred language, see Bundle.h). A missing table or
// entry answers the key itself, so a screen always has a title. The comment
// tells translators where the text appears; it does not affect the lookup.
//
//===----------------------------------------------------------------------===//
#pragma once

#include <string>
#include <string_view>

namespace foundation {

std::string localizedString(std::string_view key, std::string_view comment);

} // namespace foundation
