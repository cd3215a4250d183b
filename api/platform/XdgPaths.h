#pragma once

#include <string>

namespace quantelo::xdg {

// The application's identifier, used as the name of its own data folder.
inline constexpr const char* kBundleIdentifier = "org.quantelo.Quantelo";

// The user's home folder: $HOME, else the password database's entry.
std::string homeFolder();

// The base folders of the XDG layout. Each takes its environment variable when
// that holds an absolute path (relative values are ignored, as the layout
// requires) and falls back on the usual folder under the home folder.
std::string configHome(); // $XDG_CONFIG_HOME or ~/.config
std::string dataHome();   // $XDG_DATA_HOME or ~/.local/share
std::string cacheHome();  // $XDG_CACHE_HOME or ~/.cache

// The user's documents folder: $XDG_DOCUMENTS_DIR or ~/Documents.
std::string documentsFolder();

// The application's own data folder: dataHome()/<bundle identifier>.
std::string applicationSupportFolder();

} // namespace quantelo::xdg
