#pragma once

#include <optional>
#include <string>

namespace quantelo {

class UserDefaults;

// The custom scheme file of one connection and its hash, kept in the user
// defaults under "customSchemeHash_" and "customSchemeData_" followed by the
// connection's alias. A stored value of another type reads as absent; writing
// absent removes the entry.
class BrandingFiles {
public:
    BrandingFiles(UserDefaults& defaults, std::string serverAlias);

    const std::string& serverAlias() const { return serverAlias_; }

    std::optional<std::string> customSchemeHash() const;
    void setCustomSchemeHash(const std::optional<std::string>& hash);
    // The file's bytes.
    std::optional<std::string> customSchemeData() const;
    void setCustomSchemeData(const std::optional<std::string>& data);

private:
    std::string hashKey() const { return "customSchemeHash_" + serverAlias_; }
    std::string dataKey() const { return "customSchemeData_" + serverAlias_; }

    UserDefaults& defaults_;
    const std::string serverAlias_;
};

} // namespace quantelo
