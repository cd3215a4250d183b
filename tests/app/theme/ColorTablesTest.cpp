/*
 * Checks how the two colour tables, DefaultColors.xml and Colors.xml, are read, merged and written
 * into the shared palette. Each test writes its tables to a temporary folder that serves as the
 * resource bundle while the ColorTableBundle lives, applies a theme, and then reads the palette
 * and the captured console output. The palette is one object shared by all tests, so the entries
 * under examination are set to a known colour before the theme is applied. The last test looks at
 * the loaded rows alone, before any merging.
 */
#include "platform/BundleResources.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/Colors.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// A bundle folder of its own holding the colour tables a test writes.
class ColorTableBundle {
public:
    // Absent text: no such file in the bundle.
    ColorTableBundle(const char* defaultColors, const char* colors) {
        write("DefaultColors.xml", defaultColors);
        write("Colors.xml", colors);
    }

    // Null writes no file, while an empty string creates an empty one; the tests rely on that
    // difference. Binary mode keeps the bytes as given, and the temporary stream is closed at the
    // end of the statement, so the file is complete before it is read.
    void write(const char* file, const char* text) {
        if (text != nullptr) {
            std::ofstream(folder_ / file, std::ios::binary) << text;
        }
    }

private:
    // Has to be declared before scope_, which is initialised from it. Destruction runs the other
    // way, so the folder's replacement ends first.
    std::filesystem::path folder_ = test::makeTempDir("colour-tables");
    ScopedBundleResourceFolder scope_{folder_};
};

// Wraps rows in the declaration and the top element the loader expects; with no rows it gives a
// valid, empty table.
std::string table(const std::string& rows) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<resources>\n" + rows + "</resources>\n";
}

// Written into the entries a case looks at before the theme is applied, so an
// entry the tables leave alone is seen to keep its value.
const QColor kUntouched(0x01, 0x02, 0x03);
// The text form of kUntouched with its opaque alpha; the two have to be changed together.
constexpr const char* kUntouchedText = "#010203FF";

// Goes through the real formatter with alpha included, so a failure prints a readable colour and a
// transparent result can be told from opaque black.
std::string entryText(ColorEntry entry) {
    return ColorManager::hexString(Colors::shared().color(entry), true).toStdString();
}

// Runs `apply` and answers what it printed.
template <typename Apply>
std::string printedBy(Apply apply) {
    // GoogleTest allows one stdout capture at a time, so `apply` must not start another.
    testing::internal::CaptureStdout();
    apply();
    return testing::internal::GetCapturedStdout();
}

// The tables are std::string, not pointers, because most cases build them from temporaries that
// are gone once the list has been initialised.
struct ThemeCase {
    const char* what;
    std::string defaultColors; // empty: no file
    std::string colors;        // empty: no file
    ColorTheme theme;
    std::vector<std::pair<ColorEntry, const char*>> expected; // "#RRGGBBAA"
};

TEST(ColorTables, ThemeApplicationMergesBothTablesRowByRow) {
    // A table without rows is not the same as no file: a missing file is reported on the console,
    // and these cases expect no output.
    const std::string emptyTable = table("");
    const std::string baseAndOverride = R"(<color name="tableHeaderColor" light="#111111" dark="#222222"/>)";
    // Between the files the merge works per attribute: a dark-only override leaves the base's
    // light #111111 in force. Within one file a later row replaces the earlier one whole:
    // tableGridColor loses its dark #222222 to a row that has only light #333333, so the dark
    // theme shows #333333. The two symbol column keys look alike but differ in one letter, a
    // Cyrillic Es against a Latin C, so retyping such a string can silently make it match nothing.
    const std::vector<ThemeCase> cases = {
        {"a row with only light gives it under both themes",
         table(R"(<color name="tableHeaderColor" light="#112233"/>)"),
         emptyTable,
         ColorTheme::dark,
         {{ColorEntry::tableHeaderColor, "#112233FF"}}},
        {"a row with only dark gives it under both themes",
         table(R"(<color name="tableHeaderColor" dark="#445566"/>)"),
         emptyTable,
         ColorTheme::light,
         {{ColorEntry::tableHeaderColor, "#445566FF"}}},
        {"an override with only dark keeps the base light",
         table(baseAndOverride),
         table(R"(<color name="tableHeaderColor" dark="#333333"/>)"),
         ColorTheme::light,
         {{ColorEntry::tableHeaderColor, "#111111FF"}}},
        {"an override with only dark replaces the base dark",
         table(baseAndOverride),
         table(R"(<color name="tableHeaderColor" dark="#333333"/>)"),
         ColorTheme::dark,
         {{ColorEntry::tableHeaderColor, "#333333FF"}}},
        {"an override row the base lacks is added",
         emptyTable,
         table(R"(<color name="borderColor" light="#ABC"/>)"),
         ColorTheme::light,
         {{ColorEntry::borderColor, "#AABBCCFF"}}},
        {"only the Cyrillic key sets the symbol column entry",
         table(R"(<color name="symbolСolumnTextColor" light="#0A0B0C"/>)"
               R"(<color name="symbolColumnTextColor" light="#FFFFFF"/>)"),
         emptyTable,
         ColorTheme::light,
         {{ColorEntry::symbolСolumnTextColor, "#0A0B0CFF"}}},
        {"the Latin key matches no entry",
         table(R"(<color name="symbolColumnTextColor" light="#FFFFFF"/>)"),
         emptyTable,
         ColorTheme::light,
         {{ColorEntry::symbolСolumnTextColor, kUntouchedText}}},
        {"a later row of the same name replaces the earlier whole",
         table(R"(<color name="tableGridColor" light="#111111" dark="#222222"/>)"
               R"(<color name="tableGridColor" light="#333333"/>)"),
         emptyTable,
         ColorTheme::dark,
         {{ColorEntry::tableGridColor, "#333333FF"}}},
        {"a text that is no colour writes the clear colour",
         table(R"(<color name="tableGridColor" light="red"/><color name="borderColor" light="#12345"/>)"),
         emptyTable,
         ColorTheme::light,
         {{ColorEntry::tableGridColor, "#00000000"}, {ColorEntry::borderColor, "#00000000"}}},
        {"a row with neither text, a row without name and a nested row change nothing",
         table(R"(<color name="tableGridColor"/><color light="#FFFFFF"/><color/>)"
               R"(<group><color name="borderColor" light="#FFFFFF"/></group>)"
               R"(<colour name="borderColor" light="#FFFFFF"/>text)"),
         emptyTable,
         ColorTheme::light,
         {{ColorEntry::tableGridColor, kUntouchedText}, {ColorEntry::borderColor, kUntouchedText}}},
    };
    for (const ThemeCase& c : cases) {
        // The empty strings of a case become null here, which means that the file is not written.
        ColorTableBundle bundle(c.defaultColors.empty() ? nullptr : c.defaultColors.c_str(),
                                c.colors.empty() ? nullptr : c.colors.c_str());
        for (const auto& [entry, text] : c.expected) {
            // Without this reset a value from the previous case would remain. The Cyrillic case
            // leaves #0A0B0C in the very entry that the Latin case then expects to be untouched.
            Colors::shared().setColor(entry, kUntouched);
        }
        const std::string printed = printedBy([&] { ColorManager::applyTheme(c.theme); });
        // Even the rows with an unusable colour or no name are accepted without a message.
        EXPECT_EQ(printed, "") << c.what;
        for (const auto& [entry, text] : c.expected) {
            EXPECT_EQ(entryText(entry), text) << c.what << ": " << colorEntryName(entry);
        }
    }
}

TEST(ColorTables, WithBothTablesMissingNothingChanges) {
    ColorTableBundle bundle(nullptr, nullptr);
    // Gives one entry a colour of its own, so that a reset to initial values would be noticed even
    // in an otherwise fresh palette.
    Colors::shared().setChart_BarsUpColor(kUntouched);
    std::vector<QColor> before;
    for (ColorEntry entry : allColorEntries()) {
        before.push_back(Colors::shared().color(entry));
    }
    const std::string printed = printedBy([] { ColorManager::applyTheme(ColorTheme::dark); });
    for (ColorEntry entry : allColorEntries()) {
        // Indexing by colorIndex works because allColorEntries() lists the entries in index order.
        EXPECT_EQ(Colors::shared().color(entry), before[colorIndex(entry)]) << colorEntryName(entry);
    }
    // A missing file leaves the palette alone but is not passed over in silence.
    EXPECT_NE(printed.find("DefaultColors.xml"), std::string::npos) << printed;
    EXPECT_NE(printed.find("Colors.xml"), std::string::npos) << printed;
}

TEST(ColorTables, AnUnreadableTableGivesTheOtherTablesValuesAndOneLineNamingIt) {
    // Holds plain pointers, so the strings behind base and override have to outlive the cases.
    struct Case {
        const char* what;
        const char* defaultColors;
        const char* colors;
        const char* named;  // the file the one console line names
        const char* expect; // tableHeaderColor under the light theme
    };
    const std::string base = table(R"(<color name="tableHeaderColor" light="#111111"/>)");
    const std::string override = table(R"(<color name="tableHeaderColor" light="#222222"/>)");
    // The broken override contains a complete row and lacks just the closing tag. Its #222222 must
    // still not be used, so rows read before the error are dropped with the rest of the file. A
    // well-formed file with a different top element is refused in the same way, and so is an empty
    // one.
    const Case cases[] = {
        {"a broken override leaves the base", base.c_str(),
         "<resources><color name=\"tableHeaderColor\" light=\"#222222\"/>", "Colors.xml", "#111111FF"},
        {"a broken base leaves the override", "<resources><color name=", override.c_str(),
         "DefaultColors.xml", "#222222FF"},
        {"another top element", base.c_str(),
         "<colors><color name=\"tableHeaderColor\" light=\"#222222\"/></colors>", "Colors.xml", "#111111FF"},
        {"an empty file", base.c_str(), "", "Colors.xml", "#111111FF"},
        {"not XML at all", "\xff\xfe garbage", override.c_str(), "DefaultColors.xml", "#222222FF"},
    };
    for (const Case& c : cases) {
        ColorTableBundle bundle(c.defaultColors, c.colors);
        Colors::shared().setTableHeaderColor(kUntouched);
        const std::string printed = printedBy([] { ColorManager::applyTheme(ColorTheme::light); });
        EXPECT_EQ(std::count(printed.begin(), printed.end(), '\n'), 1) << c.what << ": " << printed;
        // The leading space matters: "Colors.xml" alone would also be found inside
        // "DefaultColors.xml".
        EXPECT_NE(printed.find(std::string(" ") + c.named), std::string::npos) << c.what << ": " << printed;
        EXPECT_EQ(entryText(ColorEntry::tableHeaderColor), c.expect) << c.what;
    }
}

TEST(ColorTables, RowsKeepTheirAttributesAsTheReaderDeliversThem) {
    ColorTableBundle bundle(
        R"(<?xml version="1.0"?><resources>
             <color name="a" light=" #FFF " dark="&#35;000" extra="x"/>
             <color name="b" dark="#111"/>
             <color name="" light="#222"/>
           </resources>)",
        nullptr);
    // The name is given without its extension. Loading does not tidy the values: the blanks around
    // #FFF stay, and the row with an empty name is kept. The reference &#35; arrives as "#"
    // because the XML reader resolves it, and the extra attribute is ignored.
    const ColorManager::ColorTable rows = ColorManager::loadColorTable("DefaultColors");
    // An absent attribute is nullopt and not an empty string, which is what lets a merge tell "not
    // given" from "given".
    const ColorManager::ColorTable expected = {
        {"a", {QString(" #FFF "), QString("#000")}},
        {"b", {std::nullopt, QString("#111")}},
        {"", {QString("#222"), std::nullopt}},
    };
    EXPECT_EQ(rows, expected);
}

} // namespace
} // namespace quantelo
