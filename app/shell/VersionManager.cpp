/*
 * Answers two questions about the running version: whether the broker's minimum lets it log in,
 * and whether this login has met it before on this connection. Both read their inputs through the
 * functions in Sources at the moment of the call, so a change of user or branding counts from the
 * next call on. Without a short version the answers are "supported" and "not new".
 */
#include "shell/VersionManager.h"

#include "platform/UserDefaults.h"
#include "session/Session.h"
#include "session/connection/BrandingSettings.h"
#include "settings/Settings.h"

#include <cstddef>
#include <vector>

#ifndef QUANTELO_SHORT_VERSION
#error "the build gives the application's short version"
#endif

namespace quantelo {

namespace {

bool isDecimalPart(std::string_view part) {
    if (part.empty()) {
        return false;
    }
    for (char c : part) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A digit run without its leading zeros ("0" stays one digit).
std::string_view significantDigits(std::string_view run) {
    // The last digit stays whatever it is: "007" gives "7" and "000" gives "0".
    std::size_t first = 0;
    while (first + 1 < run.size() && run[first] == '0') {
        ++first;
    }
    return run.substr(first);
}

} // namespace

// The session is captured by reference and the defaults by pointer, so both must outlive the
// manager made from these sources.
VersionManager::Sources VersionManager::sessionSources(Session& session, UserDefaults& defaults) {
    return Sources{
        [] { return buildShortVersion(); },
        [] { return BrandingSettings::shared().values().macMinVersion; },
        [&session] {
            const auto user = session.userParams();
            return user ? user->login : std::string{};
        },
        [] { return Settings::selectedServerAlias().value_or(std::string()); },
        &defaults,
    };
}

std::optional<std::string> VersionManager::buildShortVersion() {
    const std::string version(QUANTELO_SHORT_VERSION);
    return version.empty() ? std::nullopt : std::optional<std::string>(version);
}

VersionManager::VersionManager(Sources sources) : sources_(std::move(sources)) {}

std::optional<std::string> VersionManager::appShortVersion() const {
    if (!sources_.appShortVersion) {
        return std::nullopt;
    }
    auto version = sources_.appShortVersion();
    if (version && version->empty()) {
        return std::nullopt;
    }
    return version;
}

bool VersionManager::isVersionSupported() const {
    return isVersionSupported(sources_.minimumVersion ? sources_.minimumVersion() : std::nullopt,
                              appShortVersion());
}

bool VersionManager::isVersionSupported(const std::optional<std::string>& minimum,
                                        const std::optional<std::string>& version) {
    // A minimum that cannot be read blocks no login: a missing one, "2.5" (two parts) and "2..1"
    // (an empty part) all count as supported.
    if (!minimum || !version) {
        return true;
    }
    std::vector<std::string_view> parts;
    std::string_view rest = *minimum;
    while (true) {
        const std::size_t dot = rest.find('.');
        parts.push_back(rest.substr(0, dot));
        if (dot == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(dot + 1);
    }
    if (parts.size() != 3) {
        return true;
    }
    for (std::string_view part : parts) {
        if (!isDecimalPart(part)) {
            return true;
        }
    }
    return compareNumerically(*minimum, *version) <= 0;
}

// Walks both texts in step, a digit run at a time where both have one, else a character at a time.
// For "2.10" and "2.9" the "2" and "." match, then "10" is longer than "9", giving 1.
int VersionManager::compareNumerically(std::string_view left, std::string_view right) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < left.size() && j < right.size()) {
        if (isDigit(left[i]) && isDigit(right[j])) {
            std::size_t endLeft = i;
            while (endLeft < left.size() && isDigit(left[endLeft])) {
                ++endLeft;
            }
            std::size_t endRight = j;
            while (endRight < right.size() && isDigit(right[endRight])) {
                ++endRight;
            }
            const std::string_view a = significantDigits(left.substr(i, endLeft - i));
            const std::string_view b = significantDigits(right.substr(j, endRight - j));
            // With leading zeros gone the longer run is the larger number, and equal lengths
            // compare as text. Nothing is converted to an integer, so no run is too long.
            if (a.size() != b.size()) {
                return a.size() < b.size() ? -1 : 1;
            }
            if (const int order = a.compare(b); order != 0) {
                return order < 0 ? -1 : 1;
            }
            i = endLeft;
            j = endRight;
            continue;
        }
        if (left[i] != right[j]) {
            return static_cast<unsigned char>(left[i]) < static_cast<unsigned char>(right[j]) ? -1 : 1;
        }
        ++i;
        ++j;
    }
    if (i == left.size() && j == right.size()) {
        return 0;
    }
    // The text that ends first sorts first: "1.2" comes before "1.2.0".
    return i == left.size() ? -1 : 1;
}

std::string VersionManager::lastVersionKey() const {
    return std::string(kLastVersionKeyPrefix) + (sources_.login ? sources_.login() : std::string{}) +
           (sources_.connectionAlias ? sources_.connectionAlias() : std::string{});
}

bool VersionManager::isNewAppVersion() {
    const auto version = appShortVersion();
    if (!version || !sources_.defaults) {
        return false;
    }
    // The key holds the login and alias of this moment, so call this once both are known. The old
    // record is read before it is overwritten; a second call with the same version and key
    // therefore gives false.
    const std::string key = lastVersionKey();
    const auto recorded = sources_.defaults->stringForKey(key);
    sources_.defaults->setString(*version, key);
    return !recorded || *recorded != *version;
}

} // namespace quantelo
