/*
 * Copies a variable's value out of the environment, then overwrites every definition of it in
 * place before removing the name.
 */
#include "platform/EnvironmentSecret.h"

#include <cstdlib>
#include <cstring>

extern char** environ;

namespace quantelo {

std::optional<std::string> takeSecretFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return std::nullopt;
    }
    std::optional<std::string> secret(value);
    const std::size_t nameLength = std::strlen(name);
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        char* text = *entry;
        // The '=' test keeps a longer name apart: "KEY" does not match "KEY2=x".
        if (std::strncmp(text, name, nameLength) != 0 || text[nameLength] != '=') {
            continue;
        }
        // Volatile, so that the compiler cannot drop these writes as unused.
        volatile char* characters = text + nameLength + 1;
        for (std::size_t index = 0; characters[index] != '\0'; ++index) {
            characters[index] = '\0';
        }
    }
    ::unsetenv(name);
    return secret;
}

} // namespace quantelo
