/*
 * Checks names and cleans text with one shared test for unsafe characters.
 */
#include "history/cache/HistoryFileNames.h"

namespace quantelo {

namespace {
bool isUnsafeNameChar(char c) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and count as
    // control characters.
    return c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}
} // namespace

bool isPlainFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..")
        return false;
    for (char c : name)
        if (isUnsafeNameChar(c))
            return false;
    return true;
}

std::string fileNameComponent(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (isUnsafeNameChar(c))
            c = '_';
    return out;
}

} // namespace quantelo
