#include "ControlsTestSupport.h"

#include "controls/views/SystemFontFaces.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace quantelo {
namespace {

const std::filesystem::path kSystemFaces = "/usr/share/fonts/truetype/dejavu";

// Copies a system face into a folder of its own, as the bundle holds it;
// `changed` alters one byte of the copy.
std::filesystem::path bundledCopy(const std::filesystem::path& folder, const char* file, bool changed) {
    const std::filesystem::path copy = folder / file;
    std::filesystem::copy_file(kSystemFaces / file, copy, std::filesystem::copy_options::overwrite_existing);
    if (changed) {
        std::fstream bytes(copy, std::ios::in | std::ios::out | std::ios::binary);
        bytes.seekp(1000);
        bytes.put('\x7f');
    }
    return copy;
}

// A bundled face is taken from the system only when the system lists a face
// of that name with the very same bytes; any other file is registered.
TEST(SystemFontFacesTest, OnlyFacesTheSystemListsWithTheSameBytesAreTakenFromIt) {
    test::controlsApplication();
    if (!std::filesystem::exists(kSystemFaces / "DejaVuSansCondensed.ttf") ||
        !std::filesystem::exists(kSystemFaces / "DejaVuSansCondensed-Bold.ttf")) {
        GTEST_SKIP() << "the system has no DejaVu Sans Condensed (fonts-dejavu-extra)";
    }
    const std::filesystem::path same = test::makeTempDir("quantelo-faces-same");
    const std::filesystem::path changed = test::makeTempDir("quantelo-faces-changed");
    const auto regular = bundledCopy(same, "DejaVuSansCondensed.ttf", false);
    const auto bold = bundledCopy(same, "DejaVuSansCondensed-Bold.ttf", false);
    const auto changedBold = bundledCopy(changed, "DejaVuSansCondensed-Bold.ttf", true);
    const struct {
        const char* what;
        std::vector<std::filesystem::path> files;
        const char* family;
    } rows[] = {
        {"both faces as the system has them", {regular, bold}, "DejaVu Sans Condensed"},
        {"one face changed", {regular, changedBold}, ""},
        {"a face the system does not list", {regular, same / "Missing.ttf"}, ""},
        {"no file found in the bundle", {regular, std::filesystem::path()}, ""},
        {"no faces", {}, ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(systemFamilyOfSameFaces(row.files).toStdString(), row.family) << row.what;
    }
    std::filesystem::remove_all(same);
    std::filesystem::remove_all(changed);
}

} // namespace
} // namespace quantelo
