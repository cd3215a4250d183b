// The workspace's tests open panel windows as wide as their texts need, up to
// the width of the screens: Qt's offscreen screen (800 points by default)
// would cut them at a width no trader's screen has. Run offscreen, this
// program's screen is the full-HD one of WideScreen.json, whether ctest or a
// developer starts it; a platform named with options of its own, or another
// platform, is left as it is.

#include "support/TestPaths.h"

#include <cstdlib>
#include <cstring>
#include <string>

namespace quantelo::test {
namespace {

// Before main, so before the program's application reads the variable.
[[maybe_unused]] const bool kWideScreen = [] {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    if (platform != nullptr && std::strcmp(platform, "offscreen") == 0) {
        const std::string configured =
            "offscreen:configfile=" + (sourceRoot() / "tests/app/workspace/WideScreen.json").string();
        ::setenv("QT_QPA_PLATFORM", configured.c_str(), 1);
    }
    return true;
}();

} // namespace
} // namespace quantelo::test
