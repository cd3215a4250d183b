#pragma once

#include <optional>
#include <string>

namespace quantelo {

// Overwrites a secret's characters before letting the string go, so that the
// text does not stay in freed memory.
inline void wipeSecret(std::string& secret) {
    volatile char* data = secret.data();
    for (std::size_t index = 0; index < secret.size(); ++index) {
        data[index] = '\0';
    }
    secret.clear();
    secret.shrink_to_fit();
}

inline void wipeSecret(std::optional<std::string>& secret) {
    if (secret) {
        wipeSecret(*secret);
        secret.reset();
    }
}

} // namespace quantelo
