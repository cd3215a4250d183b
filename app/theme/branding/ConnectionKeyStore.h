#pragma once

// Where the branding keeps the branding key of each of the user's own
// connections: one secret item per connection alias, never the user defaults.
// The shell hands the secret store to the branding at launch; a branding
// without one keeps no key. Main thread only.

#include <optional>
#include <string>

namespace quantelo {

class ConnectionKeyStore {
public:
    virtual ~ConnectionKeyStore() = default;

    // The key stored for the alias; nothing when there is none.
    virtual std::optional<std::string> readKey(const std::string& alias) const = 0;
    // Stores the key for the alias, replacing an earlier one.
    virtual void writeKey(const std::string& alias, const std::string& key) = 0;
    virtual void removeKey(const std::string& alias) = 0;
};

} // namespace quantelo
