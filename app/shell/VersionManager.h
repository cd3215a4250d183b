#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace quantelo {

class Session;
class UserDefaults;

// The application's version: the broker's minimum-version check before a login
// and the detection of the first login after an update. Main thread only.
class VersionManager {
public:
    static constexpr const char* kLastVersionKeyPrefix = "lastAppVersionKey_";

    // What the manager reads; sessionSources() reads the build's short
    // version, the library's branding rules, the session's user and the
    // selected connection.
    struct Sources {
        std::function<std::optional<std::string>()> appShortVersion;
        std::function<std::optional<std::string>()> minimumVersion;
        std::function<std::string()> login;
        std::function<std::string()> connectionAlias;
        UserDefaults* defaults = nullptr;
    };

    // The application's sources over one session, recording in `defaults`.
    // The application root makes its manager from them.
    static Sources sessionSources(Session& session, UserDefaults& defaults);
    // The build's short version (a build constant); absent when not set.
    static std::optional<std::string> buildShortVersion();
    explicit VersionManager(Sources sources);

    // The application's short version (a build constant); absent when not set.
    std::optional<std::string> appShortVersion() const;

    // Whether this version may log in: false only when the broker's minimum is
    // three non-empty decimal parts and compares greater, digit runs as numbers.
    bool isVersionSupported() const;
    static bool isVersionSupported(const std::optional<std::string>& minimum,
                                   const std::optional<std::string>& version);

    // "lastAppVersionKey_" followed by the login and the connection alias.
    std::string lastVersionKey() const;

    // Whether the version differs from the one recorded under lastVersionKey(),
    // or none was recorded; records the current one. False, recording nothing,
    // without a short version.
    bool isNewAppVersion();

    // Compares texts with digit runs as numbers (2.10 after 2.9); -1, 0 or 1.
    static int compareNumerically(std::string_view left, std::string_view right);

private:
    Sources sources_;
};

} // namespace quantelo
