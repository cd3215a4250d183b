#pragma once

#include "platform/UUID.h"

#include <optional>
#include <string_view>

namespace quantelo {

// The two name-based UUID versions: 3 digests with MD5, 5 with SHA-1.
enum class UUIDVersion : int { v3 = 3, v5 = 5 };

// 3 and 5 name a version; any other value gives nothing.
std::optional<UUIDVersion> uuidVersionFromRawValue(int rawValue);

// The name-based UUID of the name within the namespace (the text form of a
// UUID), as RFC 4122 section 4.3 defines it; nothing when the namespace text is
// not a valid UUID text.
std::optional<UUID> nameBasedUUID(UUIDVersion version, std::string_view name, std::string_view namespaceText);

} // namespace quantelo
