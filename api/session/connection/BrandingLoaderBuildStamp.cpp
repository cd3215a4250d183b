// The only translation unit that reads the compiler's date and time, so that
// a new build recompiles nothing else.

#include <string>

namespace quantelo {

std::string brandingCompilerDate() { return __DATE__; }
std::string brandingCompilerTime() { return __TIME__; }

} // namespace quantelo
