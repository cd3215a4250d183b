#pragma once

#include <optional>
#include <string>

namespace quantelo {

// Reads a secret handed to the process in its environment and leaves none of
// it there: the text of every definition of the variable is overwritten where
// it is (in the environment block the process started with, or in the copy
// setenv or putenv gave) and the variable is removed, so that neither the
// process's memory nor a child it starts holds it. Nothing when it is not
// set. Call it where no other thread changes the environment.
std::optional<std::string> takeSecretFromEnvironment(const char* name);

} // namespace quantelo
