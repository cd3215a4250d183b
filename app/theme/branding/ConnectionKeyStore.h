#pragma once

// Where the branding keeps the branding key of each of the user's own
// connections: one secret item per connection alias, never the user defaults.
// The application installs the secret store at launch; with none installed a
// read finds nothing and a write keeps nothing. Main thread only.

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

    // The installed store (not owned), or null; install answers the previous one.
    static ConnectionKeyStore* installed();
    static ConnectionKeyStore* install(ConnectionKeyStore* store);
};

} // namespace quantelo
