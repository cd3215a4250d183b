/*
 * Checks a text range filter from three sides: which row texts lie within its bounds, how its menu
 * edits those bounds, and how it is written to and read from JSON. The fixture binds one model to
 * the test adapter's name column and counts the model's change notices. Tests either set the
 * bounds directly and ask for matches, or act on the menu's view and then look at the model, the
 * column's filter state and the counter.
 */
#include "../TableTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "tables/engine/model/ColumnItem.h"
#include "tables/filters/FilteringMenuItemView.h"
#include "tables/filters/StringsFilteringModel.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QWidgetAction>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

class StringsFilteringModelTest : public ::testing::Test {
protected:
    StringsFilteringModelTest() {
        test::tablesApplication();
        model->onChange = [this] { ++changes; };
    }

    // Wraps the text in a throwaway row, so that matching goes through the column's value as it
    // would for a table row.
    bool passes(const std::string& text) { return model->matches(*adapter->makeRow(1, text)); }

    std::shared_ptr<test::TestAdapter> adapter = test::makeTestAdapter();
    std::shared_ptr<StringsFilteringModel> model =
        std::make_shared<StringsFilteringModel>(adapter->nameColumn());
    int changes = 0;
};

// Equal bounds admit exactly one text. Comparison goes character by character, not by number or
// alphabet: "10" sorts below "9" because '1' comes before '9', and "B" lies below "b" because
// capitals have lower code points.
TEST_F(StringsFilteringModelTest, BoundsAreInclusiveAndOrderByCodePoints) {
    EXPECT_FALSE(model->isActive());
    struct Case {
        std::optional<std::string> from;
        std::optional<std::string> to;
        std::string text;
        bool passes;
    };
    const std::vector<Case> cases{
        {"A", "A", "A", true},
        {"A", "A", "B", false},
        {"A", "A", "a", false},
        {"b", {}, "B", false},
        {"b", {}, "b", true},
        {"b", {}, "ba", true},
        {{}, "M", "Apple", true},
        {{}, "M", "Zoo", false},
        {"1", "9", "10", true},
        {"9", {}, "10", false},
        // The composed and the decomposed e-acute are the same text.
        {"\u00e9", "\u00e9", "e\u0301", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from.value_or("-") + " .. " + c.to.value_or("-") + " : " + c.text);
        model->stringFrom = c.from;
        model->stringTo = c.to;
        EXPECT_TRUE(model->isActive());
        EXPECT_EQ(passes(c.text), c.passes);
    }
    // A row without text does not pass an active filter; an unavailable column filters nothing.
    EXPECT_FALSE(model->matches(*adapter->makeRow(1, std::nullopt)));
    // The bounds of the last case are still set here, so it is the column alone that makes the
    // filter inactive.
    adapter->nameColumn()->available = false;
    EXPECT_FALSE(model->isActive());
}

TEST_F(StringsFilteringModelTest, MenuEditsSetBothBoundsWithOneChange) {
    auto menu = model->filterMenu(nullptr);
    const auto actions = menu->actions();
    ASSERT_EQ(actions.size(), 3);
    auto* view =
        dynamic_cast<FilteringMenuItemView*>(qobject_cast<QWidgetAction*>(actions[0])->defaultWidget());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->lblMore()->text(), QStringLiteral("After:"));
    EXPECT_EQ(view->lblLess()->text(), QStringLiteral("Before:"));
    EXPECT_TRUE(actions[1]->isSeparator());
    EXPECT_EQ(actions[2]->text().toStdString(), localized("table.clear"));

    view->lessField()->setText(QStringLiteral("M"));
    Q_EMIT view->lessField()->returnPressed();
    // The empty input must become a missing bound rather than "", since only a missing one leaves
    // that side open.
    EXPECT_EQ(model->stringFrom, std::nullopt);
    EXPECT_EQ(model->stringTo, "M");
    EXPECT_EQ(adapter->nameColumn()->filterState, ColumnItemFilterState::active);
    EXPECT_EQ(changes, 1);

    // Typed but not confirmed, to fill the picture. The count of 2 after Clear shows that this
    // edit raised no change of its own.
    view->moreField()->setText(QStringLiteral("B"));
    const QImage picture = menu->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    picture.save(QString::fromStdString((test::tablesArtefactFolder() / "string-filter-menu.png").string()));

    // Clear drops both bounds and resets the column's state, and counts as one change, not one per
    // bound.
    actions[2]->trigger();
    EXPECT_EQ(model->stringFrom, std::nullopt);
    EXPECT_EQ(model->stringTo, std::nullopt);
    EXPECT_EQ(adapter->nameColumn()->filterState, ColumnItemFilterState::none);
    EXPECT_EQ(changes, 2);
    // A new menu shows the bounds as they are now.
    model->stringFrom = "K";
    auto again = model->filterMenu(nullptr);
    auto* shown = dynamic_cast<FilteringMenuItemView*>(
        qobject_cast<QWidgetAction*>(again->actions()[0])->defaultWidget());
    EXPECT_EQ(shown->moreField()->text(), QStringLiteral("K"));
    EXPECT_EQ(shown->lessField()->text(), QString());
}

TEST_F(StringsFilteringModelTest, SavedFormsRestoreTheirBounds) {
    struct Case {
        std::optional<std::string> from;
        std::optional<std::string> to;
        const char* saved;
    };
    for (const auto& c : {Case{"b", {}, R"({"stringFrom":"b"})"},
                          Case{"a", "z", R"({"stringFrom":"a","stringTo":"z"})"}, Case{{}, {}, "{}"}}) {
        model->stringFrom = c.from;
        model->stringTo = c.to;
        // An unset bound is left out instead of being written as null. The whole text can be
        // compared because ordered_json keeps the insertion order of its keys.
        EXPECT_EQ(model->encode().dump(), c.saved);
        const auto restored = StringsFilteringModel::restore(nlohmann::ordered_json::parse(c.saved));
        ASSERT_NE(restored, nullptr);
        EXPECT_EQ(restored->stringFrom, c.from);
        EXPECT_EQ(restored->stringTo, c.to);
        EXPECT_EQ(restored->isActive(), false) << "no column until the owner sets one";
    }
    // A bound of the wrong type or a root that is no object rejects the whole form with null,
    // whereas "{}" above is valid and restores a filter without bounds.
    EXPECT_EQ(StringsFilteringModel::restore(nlohmann::ordered_json::parse(R"({"stringFrom":3})")), nullptr);
    EXPECT_EQ(StringsFilteringModel::restore(nlohmann::ordered_json::array()), nullptr);
}

} // namespace
} // namespace quantelo
