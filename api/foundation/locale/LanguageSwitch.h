#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace quantelo {

// The run-time language switch: every display text of the process is a key looked
// up here. The application points the switch at its resource folder, which holds one
// "<resourceCode>.lproj" folder per language with "Localizable.strings" and
// "LocalizedExt.strings"; English ("en.lproj") is the base.
//
// AppLocale::setLanguage builds the table of the chosen language (English texts,
// replaced by the language's Localizable texts, replaced by its LocalizedExt texts).
// A key missing from the table falls back to the resource folder's own lookup: the
// named table (default "Localizable") of the system's language, or English, and
// finally the default value or the key itself. One process-wide lock serializes
// every lookup and the replacement of the table.
namespace LanguageSwitch {

// Pointing the switch at another folder drops the table switched from the
// earlier one (AppLocale::setLanguage builds it again); the same folder keeps it.
void setResourceRoot(std::filesystem::path root);
std::filesystem::path resourceRoot();

// The lookup every localized text goes through. The table name and the default
// value only matter when the key is not in the switched table.
std::string localizedString(std::string_view key, std::string_view defaultValue = {},
                            std::string_view table = {});

} // namespace LanguageSwitch

// The text of a key in the current display language; the key itself when missing.
std::string localized(std::string_view key);

} // namespace quantelo
