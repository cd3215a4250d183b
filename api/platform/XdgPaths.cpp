/*
 * Finds the user's folders from the environment, with the home folder as the base of the
 * fallbacks. The public functions pass through absoluteEnv, which turns unset, empty and relative
 * values alike into an empty string.
 */
#include "platform/XdgPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace quantelo::xdg {

namespace {

std::string absoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return value;
}

std::string underHome(const char* variable, const char* fallback) {
    std::string value = absoluteEnv(variable);
    if (!value.empty()) {
        return value;
    }
    // With HOME=/home/user and no XDG_CONFIG_HOME, configHome gives /home/user/.config.
    return homeFolder() + "/" + fallback;
}

} // namespace

std::string homeFolder() {
    std::string home = absoluteEnv("HOME");
    if (!home.empty()) {
        return home;
    }
    long size = sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf may answer -1 for no fixed limit. The entry's strings live in this buffer, so pw_dir
    // is copied into the result before it is freed.
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr) {
        return found->pw_dir;
    }
    return "/tmp";
}

std::string configHome() { return underHome("XDG_CONFIG_HOME", ".config"); }

std::string dataHome() { return underHome("XDG_DATA_HOME", ".local/share"); }

std::string cacheHome() { return underHome("XDG_CACHE_HOME", ".cache"); }

std::string documentsFolder() { return underHome("XDG_DOCUMENTS_DIR", "Documents"); }

std::string applicationSupportFolder() { return dataHome() + "/" + kBundleIdentifier; }

} // namespace quantelo::xdg
