/*
 * Reads and writes one connection's scheme hash and scheme bytes straight through to the user
 * defaults, with no copy held here. The two entries are written independently, so a caller
 * replacing the scheme has to set both.
 */
#include "session/connection/BrandingFiles.h"

#include "platform/UserDefaults.h"

namespace quantelo {

// The defaults are held by reference and must outlive this object.
BrandingFiles::BrandingFiles(UserDefaults& defaults, std::string serverAlias)
    : defaults_(defaults), serverAlias_(std::move(serverAlias)) {}

std::optional<std::string> BrandingFiles::customSchemeHash() const {
    return defaults_.stringForKey(hashKey());
}

void BrandingFiles::setCustomSchemeHash(const std::optional<std::string>& hash) {
    if (hash)
        defaults_.setString(*hash, hashKey());
    else
        defaults_.removeObject(hashKey());
}

std::optional<std::string> BrandingFiles::customSchemeData() const { return defaults_.dataForKey(dataKey()); }

void BrandingFiles::setCustomSchemeData(const std::optional<std::string>& data) {
    if (data)
        defaults_.setData(*data, dataKey());
    else
        defaults_.removeObject(dataKey());
}

} // namespace quantelo
