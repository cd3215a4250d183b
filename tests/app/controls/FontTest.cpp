/*
 * Checks the shared font constants against the table that declares them, with the bundled face
 * switched on and off. The table is expanded by a macro into rows of expected size and weight
 * beside a pointer to the live font, and the tests then walk those rows. The face switch is global
 * state, so the fixture turns it back on after each test.
 */
#include "ControlsTestSupport.h"

#include "controls/views/Font.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

struct FontRow {
    const char* name;
    int size;
    bool bold;
    const QFont* font;
};

// Every constant read afresh, with the size and face of its row.
std::vector<FontRow> readEveryConstant() {
    // The table writes its face column as a bare word, which these locals turn into the bold flag
    // when the macro expands.
    const bool Regular = false;
    const bool Bold = true;
    std::vector<FontRow> rows;
// The kind column is pasted onto this prefix to choose how the font's address is taken. A required
// constant gives its address directly, while an optional one may be absent and then gives null,
// which the test reports under the row's name.
#define QUANTELO_FONT_ROW_Required(name) &Font::name()
#define QUANTELO_FONT_ROW_Optional(name) (Font::name() ? &*Font::name() : nullptr)
#define QUANTELO_FONT_ROW(name, size, face, kind)                                                            \
    rows.push_back({#name, size, face, QUANTELO_FONT_ROW_##kind(name)});
    QUANTELO_FONT_TABLE(QUANTELO_FONT_ROW)
#undef QUANTELO_FONT_ROW
#undef QUANTELO_FONT_ROW_Optional
#undef QUANTELO_FONT_ROW_Required
    return rows;
}

class FontTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
    void TearDown() override { Font::setBundledFaceEnabled(true); }
};

TEST_F(FontTest, EveryConstantHasItsSizeInTheBundledFaceAndWithoutIt) {
    for (const bool bundled : {true, false}) {
        SCOPED_TRACE(bundled ? "bundled face" : "bundled face switched off");
        Font::setBundledFaceEnabled(bundled);
        EXPECT_EQ(Font::usesBundledFace(), bundled);
        const auto rows = readEveryConstant();
        ASSERT_EQ(rows.size(), 45u);
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            ASSERT_NE(row.font, nullptr);
            const QFontInfo info(*row.font);
            EXPECT_FALSE(info.family().isEmpty());
            EXPECT_EQ(row.font->pixelSize(), row.size);
            EXPECT_EQ(row.font->bold(), row.bold);
            if (bundled) {
                EXPECT_EQ(info.family(), QStringLiteral("DejaVu Sans Condensed"));
                EXPECT_TRUE(info.exactMatch());
            }
        }
    }
}

TEST_F(FontTest, AConstantIsOneSharedObjectAndSameSizedConstantsAreDistinct) {
    const QFont* first = &Font::doubleLabelTitle();
    EXPECT_EQ(&Font::doubleLabelTitle(), first);
    EXPECT_NE(&Font::marginTable(), first);
    // Equal value but another address: two constants of the same size must not be merged into one
    // object.
    EXPECT_EQ(Font::marginTable(), *first);
    // A reader's reference stays valid when the hook makes the constants again.
    Font::setBundledFaceEnabled(false);
    EXPECT_NE(&Font::doubleLabelTitle(), first);
    EXPECT_EQ(first->pixelSize(), 11);
}

TEST_F(FontTest, ADesignFaceIsSizedToTheNearestPixel) {
    // 40 / 1.5 is 26.67, which rounds to 27. The size of -3 below is raised to 1, because Qt
    // refuses a pixel size of zero or less.
    const QFont face = Font::face(Font::regularFaceName(), 40 / 1.5);
    EXPECT_EQ(face.pixelSize(), 27);
    EXPECT_FALSE(face.bold());
    EXPECT_TRUE(Font::face(Font::boldFaceName(), 12).bold());
    EXPECT_EQ(Font::face(Font::regularFaceName(), -3).pixelSize(), 1);
}

} // namespace
} // namespace quantelo
