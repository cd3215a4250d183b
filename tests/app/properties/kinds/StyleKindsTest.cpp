/*
 * Checks fonts, alignments and the layout rows that carry no value, both as stored records and as
 * widgets. A property is written to JSON, read back and compared, and its view is then inspected
 * for the state it should show. Two things are shared by the whole process: the application
 * object, which decides whether the font test without a GUI can run, and the colour theme, which
 * is set before any line colour is read. Copies and clicks are followed through callbacks that
 * collect into local vectors.
 */
#include "controls/buttons/QLButton.h"
#include "controls/inputs/KXPopUpButton.h"
#include "properties/editors/AligmentControl.h"
#include "properties/editors/FontControl.h"
#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/FontDynProperty.h"
#include "properties/kinds/FreeSpaceProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/LineDynProperty.h"
#include "properties/model/PropertyManager.h"
#include "properties/model/PropertyObject.h"
#include "support/TestApplication.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QFontDatabase>

#include <gtest/gtest.h>

#include <vector>

namespace quantelo {
namespace {

// Sends the record through text and parses it again, so anything that would not survive being
// written to a file is lost here too. The result has the base type, and the caller casts it to the
// class it expects. If stored is given, it receives the JSON as it was before the text step.
std::shared_ptr<DynProperty> roundTrip(const std::shared_ptr<DynProperty>& property,
                                       nlohmann::json* stored = nullptr) {
    const nlohmann::json written = DynPropertyEncoder{property, {}}.toJson();
    if (stored != nullptr) {
        *stored = written;
    }
    return DynPropertyEncoder::fromJson(nlohmann::json::parse(written.dump())).dynProperty;
}

TEST(StyleKindsTest, AFontRoundTripsAsNameAndSizeAndShowsItsBoldness) {
    test::testApplication();
    // The size of 15 differs from the default of 13, so a silent fall back to the default font
    // would be noticed.
    QFont bold = FontDynProperty::defaultFont();
    bold.setPointSizeF(15);
    bold.setBold(true);
    std::vector<QFont> heard;
    auto property = std::make_shared<FontDynProperty>(bold, "settings.drawing.position.font", std::nullopt,
                                                      EPropertyGroupID::view, EPropertySubGroupID::view,
                                                      [&heard](const QFont& font) { heard.push_back(font); });
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(property->height, 22) << "the font row has the base height";

    nlohmann::json stored;
    const auto back = std::dynamic_pointer_cast<FontDynProperty>(roundTrip(property, &stored));
    const nlohmann::json& value = stored["dynProperty"]["value"];
    EXPECT_EQ(value.size(), 2U);
    // The record has no field for boldness, so it has to travel inside the name, as the family
    // followed by " Bold". Reading takes the name apart again into the plain family and the bold
    // flag.
    EXPECT_EQ(value["name"], bold.family().toStdString() + " Bold");
    EXPECT_EQ(value["size"], 15);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->value().family(), bold.family());
    EXPECT_EQ(back->value().pointSizeF(), 15);
    EXPECT_TRUE(back->value().bold());

    auto* control = dynamic_cast<FontControl*>(property->presentationView());
    ASSERT_NE(control, nullptr);
    EXPECT_TRUE(control->fontBold) << "the bold button is pressed";
    EXPECT_EQ(control->boldButton->objectName(), "settings.drawing.position.font_boldBtn");
    EXPECT_EQ(control->popUpButton->objectName(), "settings.drawing.position.font_popupBtn");

    // A face the system does not have keeps the default, size included.
    const auto unknown = std::dynamic_pointer_cast<FontDynProperty>(FontDynProperty::decode(
        {{"value", {{"name", "No Such Face Anywhere"}, {"size", 30}}}, {"key", "k"}, {"groupID", 0}}));
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(unknown->value(), FontDynProperty::defaultFont());
    EXPECT_EQ(FontDynProperty::defaultFont().pointSizeF(), 13);
    // A record with no value at all is refused with a null pointer, whereas the unknown face above
    // still gives a usable property.
    EXPECT_EQ(FontDynProperty::decode({{"key", "k"}, {"groupID", 0}}), nullptr);

    // Copying takes the font and tells the callback; another kind is ignored.
    property->copyValue(*back);
    ASSERT_EQ(heard.size(), 1U);
    // An alignment holds no font, so the copy is ignored and the count stays at 1.
    property->copyValue(AlignmentDynProperty(TextAlignment::left, "a", std::nullopt, EPropertyGroupID::view,
                                             EPropertySubGroupID::view));
    EXPECT_EQ(heard.size(), 1U);
}

// Settings read where no GUI application runs (a tool, a fuzz target) keep
// the stored face: there is no font database to ask.
TEST(StyleKindsTest, AFontReadsWithoutAGuiApplication) {
    // Once a test has made the application it stays visible to later tests in the same process.
    // This case is therefore exercised when the test runs alone or before the others, and skipped
    // otherwise.
    if (QCoreApplication::instance() != nullptr) {
        GTEST_SKIP() << "another test of this run made the application";
    }
    const auto font = std::dynamic_pointer_cast<FontDynProperty>(FontDynProperty::decode(
        {{"value", {{"name", "Some Face Bold"}, {"size", 11}}}, {"key", "k"}, {"groupID", 0}}));
    ASSERT_NE(font, nullptr);
    // The " Bold" ending is split off even without a font database, so the stored face is kept as
    // family and flag and not replaced by the default.
    EXPECT_EQ(font->value().family(), "Some Face");
    EXPECT_EQ(font->value().pointSizeF(), 11);
    EXPECT_TRUE(font->value().bold());
}

TEST(StyleKindsTest, AlignmentKeepsThreeSegmentsAndStoredJustified) {
    test::testApplication();
    std::vector<TextAlignment> heard;
    auto property = std::make_shared<AlignmentDynProperty>(
        TextAlignment::justified, "property.ContentAlignment", std::nullopt, EPropertyGroupID::column,
        EPropertySubGroupID::view, [&heard](TextAlignment value) { heard.push_back(value); });
    EXPECT_EQ(property->value(), TextAlignment::left) << "justified at construction is left";
    EXPECT_EQ(property->height, 24);
    EXPECT_TRUE(heard.empty());

    auto* control = dynamic_cast<AligmentControl*>(property->presentationView());
    ASSERT_NE(control, nullptr);
    // Segment 1 is the centre. The click handler is called directly, and it both changes the value
    // and reports it once.
    property->segmentClicked(1);
    EXPECT_EQ(property->value(), TextAlignment::center);
    EXPECT_EQ(heard, std::vector<TextAlignment>{TextAlignment::center});

    // The stored number 3 means justified. Decoding keeps it, while the constructor turns it into
    // left, so a stored setting is not altered just by being read.
    const auto decoded = std::dynamic_pointer_cast<AlignmentDynProperty>(
        AlignmentDynProperty::decode({{"value", 3}, {"key", "property.ContentAlignment"}, {"groupID", 5}}));
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->value(), TextAlignment::justified);
    auto* shown = dynamic_cast<AligmentControl*>(decoded->presentationView());
    ASSERT_NE(shown, nullptr);
    ASSERT_NE(shown->segmentControl, nullptr);
    // None of the segments stands for justified. Leaving them all unchecked avoids showing a
    // choice the property does not hold.
    EXPECT_EQ(shown->segmentControl->checkedButton(), nullptr) << "justified selects no segment";
}

TEST(StyleKindsTest, LayoutRowsStoreBaseKeysAndShapeTheirViews) {
    test::testApplication();
    // The theme is fixed first because the colour expected for the line is read from the shared
    // palette near the end of the test.
    ColorManager::applyTheme(ColorTheme::light);
    const auto group = EPropertyGroupID::view;
    const auto sub = EPropertySubGroupID::view;
    const DynProperty::Init emptyKey{
        .key = std::string(), .label = "Heading", .groupID = group, .subGroupId = sub};

    // Each value-less kind is written with the base keys only and read back.
    const std::shared_ptr<DynProperty> rows[] = {std::make_shared<LabelDynProperty>(emptyKey),
                                                 std::make_shared<LineDynProperty>(emptyKey),
                                                 std::make_shared<FreeSpaceProperty>(emptyKey)};
    for (const auto& row : rows) {
        nlohmann::json stored;
        const auto back = roundTrip(row, &stored);
        // The label "Heading" is not stored, so it does not come back with the row. The number 1
        // is the stored form of the view group.
        EXPECT_EQ(stored["dynProperty"], (nlohmann::json{{"key", ""}, {"groupID", 1}})) << row->className();
        ASSERT_NE(back, nullptr) << row->className();
        EXPECT_EQ(back->className(), row->className());
    }

    // Two rows with an empty key in one group share one storage key.
    PropertyObject object;
    PropertyManager manager;
    // The object files its properties by storage key, which here is the same for the heading and
    // the line. Two rows go in and one entry comes out, so code must not count on finding every
    // such row there.
    manager.makePropertyObject({rows[0], rows[1]}, object);
    EXPECT_EQ(rows[0]->storageKey(), rows[1]->storageKey());
    EXPECT_EQ(object.keyValueProperties.size(), 1U);

    // The heading's accessibility name is its (empty) key.
    QWidget* heading = rows[0]->presentationView();
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->objectName(), "");

    // The gap lowered by 3 is 19 high and empty.
    rows[2]->height -= 3;
    QWidget* gap = rows[2]->presentationView();
    ASSERT_NE(gap, nullptr);
    EXPECT_EQ(gap->height(), 19);
    EXPECT_TRUE(gap->children().isEmpty());

    // The line spans the view's width, centred, and follows a resize.
    QWidget* line = rows[1]->presentationView();
    ASSERT_NE(line, nullptr);
    // At a height of 22 the middle is pixel row 11, where the line must be found. The columns 0,
    // 150 and 299 are the first, a middle and the last of the 300, so a line that kept its old
    // width would fail at the right edge. Row 4 lies above the line and must have another colour,
    // which rules out a view filled entirely with the line colour.
    line->resize(300, 22);
    const QImage picture = line->grab().toImage();
    const QRgb lineColour = Colors::shared().lineColor().rgb();
    for (int x : {0, 150, 299}) {
        EXPECT_EQ(picture.pixel(x, 11), lineColour) << x;
        EXPECT_NE(picture.pixel(x, 4), lineColour) << x;
    }
}

} // namespace
} // namespace quantelo
