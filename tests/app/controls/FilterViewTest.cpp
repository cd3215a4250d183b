/*
 * Tests a filter bar with a search field, a match counter and arrows, and a search field that
 * changes with the theme. The owner writes the row count and current match into the bar's fields
 * and calls updateResultLabel; the arrows then compute the next match, rewrite the label and
 * report it to the delegate. Closing and the Down key are reported the same way. Further tests
 * follow the frame colour as the focus moves, and save pictures in both themes.
 */
#include "ControlsTestSupport.h"

#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXSearchField.h"
#include "controls/inputs/KXTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "platform/BundleResources.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdlib>

#include <string>
#include <vector>

namespace quantelo {
namespace {

// Records what the bar asks of its owner.
class FilterOwner : public QObject, public FilterViewDelegate {
public:
    void filterDownArrowPressed(FilterView& /*view*/) override { calls.push_back("down"); }
    void filterClosed(FilterView& /*view*/) override { calls.push_back("closed"); }
    void filterSelectResult(FilterView& /*view*/, int result) override {
        // The number goes into the text, so one comparison covers the kind of call, its argument
        // and the order.
        calls.push_back("select " + std::to_string(result));
    }
    std::vector<std::string> calls;
};

class FilterViewTest : public ::testing::Test {
protected:
    void SetUp() override { test::controlsApplication(); }
};

TEST_F(FilterViewTest, StepsWrapAroundTheMatchesAndNeverAskForOneThatDoesNotExist) {
    enum class Step { next, previous };
    struct Case {
        const char* name;
        bool showResult;
        int rows;
        int current;
        Step step;
        const char* before; // the label after the owner's filtering
        const char* after;
        std::vector<std::string> calls;
    };
    // Matches count from 1 and 0 means none chosen yet. With 12 rows, next from 12 gives 1 and
    // previous from 1 gives 12. If the rows shrank to 3 while the current match was 12, previous
    // lands on the last row, 3, and next on 1. Without rows the owner is still called, with 0.
    const std::vector<Case> cases = {
        {"first step after filtering", true, 12, 0, Step::next, "0/12", "1/12", {"select 1"}},
        {"next past the last", true, 12, 12, Step::next, "12/12", "1/12", {"select 1"}},
        {"previous before the first", true, 12, 1, Step::previous, "1/12", "12/12", {"select 12"}},
        {"next without matches", true, 0, 0, Step::next, "0/0", "0/0", {"select 0"}},
        {"previous without matches", true, 0, 0, Step::previous, "0/0", "0/0", {"select 0"}},
        {"rows shrank, previous", true, 3, 12, Step::previous, "12/3", "3/3", {"select 3"}},
        {"rows shrank, next", true, 3, 12, Step::next, "12/3", "1/3", {"select 1"}},
        {"no results to show", false, 12, 4, Step::next, "", "", {}},
        {"no results to show, previous", false, 12, 4, Step::previous, "", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new owner and bar for each row, so neither recorded calls nor a match number carry
        // over.
        FilterOwner owner;
        FilterView bar;
        bar.setDelegate(&owner);
        bar.showResult = c.showResult;
        bar.filteredRowsCount = c.rows;
        bar.resultNum = c.current;
        // The fields are set first, then the label is brought up to date, as an owner does after
        // filtering.
        bar.updateResultLabel();
        EXPECT_EQ(bar.resultField()->text(), QString::fromUtf8(c.before));
        QTest::mouseClick(c.step == Step::next ? bar.downButton() : bar.upButton(), Qt::LeftButton);
        EXPECT_EQ(bar.resultField()->text(), QString::fromUtf8(c.after));
        // When results are not shown, a click leaves the label empty and makes no call.
        EXPECT_EQ(owner.calls, c.calls);
    }
}

TEST_F(FilterViewTest, CloseTellsTheOwnerAndTheDownArrowReleaseReachesIt) {
    FilterOwner owner;
    FilterView bar;
    bar.setDelegate(&owner);
    bar.showResult = true;
    bar.filteredRowsCount = 5;
    bar.updateResultLabel();
    QTest::mouseClick(bar.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(bar.showResult);
    // The label is not rewritten by closing.
    EXPECT_EQ(bar.resultField()->text(), QStringLiteral("0/5"));

    bar.show();
    // Of these three releases just Down is passed to the owner; Up and A leave no entry in the
    // list.
    QTest::keyRelease(bar.searchField(), Qt::Key_Down);
    QTest::keyRelease(bar.searchField(), Qt::Key_Up);
    QTest::keyRelease(bar.searchField(), Qt::Key_A);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"closed", "down"}));

    // Without an owner nothing breaks.
    FilterView alone;
    alone.showResult = true;
    // Closing and stepping must both cope with a delegate that was never set.
    alone.close();
    alone.nextResult();
    EXPECT_FALSE(alone.showResult);
}

TEST_F(FilterViewTest, TheFrameTakesTheFocusColourWhileTheFieldHasTheFocus) {
    QWidget window;
    auto* bar = new FilterView(&window);
    // A second widget that can hold the focus, so the bar can be seen losing it as well as gaining
    // it.
    auto* other = new KXTextEdit(KXColoringStyle::classic, &window);
    other->move(0, 40);
    window.show();
    QApplication::setActiveWindow(&window);
    // A widget receives the keyboard focus only in an active window, so the colours can't be
    // checked before this.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Focus starts elsewhere, to make the first check see the default colour.
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(bar->borderColor(), Colors::shared().ecStrokeDefaultColor());
    bar->searchField()->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(bar->borderColor(), Colors::shared().ecStrokeSelectColor());
    {
        // The frame's left edge is drawn in the focus colour.
        const QImage shot = bar->mainView()->grab().toImage();
        const QColor edge = shot.pixelColor(0, shot.height() / 2);
        // Adds up the differences in red, green and blue. The test asks which of the two border
        // colours is nearer and not for an exact match, so an edge pixel blended with its
        // surroundings still counts.
        const auto distance = [&edge](const QColor& other) {
            return std::abs(edge.red() - other.red()) + std::abs(edge.green() - other.green()) +
                   std::abs(edge.blue() - other.blue());
        };
        EXPECT_LT(distance(bar->borderSelectedColor), distance(bar->borderDefaultColor))
            << edge.name().toStdString();
    }
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(bar->borderColor(), Colors::shared().ecStrokeDefaultColor());
}

TEST_F(FilterViewTest, PicturesOfAFocusedBarAtTheThirdOfTwelveMatches) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // Declared before the window, so the bar is built, painted and destroyed under this theme.
        test::ScopedTheme scoped(theme);
        QWidget window;
        auto* bar = new FilterView(&window);
        bar->resize(260, 26);
        window.resize(260, 26);
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        bar->searchField()->setText(QStringLiteral("EUR"));
        bar->searchField()->setFocus();
        QApplication::processEvents();
        bar->showResult = true;
        bar->filteredRowsCount = 12;
        // Set directly without an owner; the label is formed from these fields alone, here 3 of
        // 12.
        bar->resultNum = 3;
        bar->updateResultLabel();
        EXPECT_EQ(bar->resultField()->text(), QStringLiteral("3/12"));
        EXPECT_FALSE(test::savePicture(*bar, theme == ColorTheme::dark ? "filter-bar-dark.png"
                                                                       : "filter-bar-light.png")
                         .isNull());
    }
}

TEST_F(FilterViewTest, SearchFieldTintsAndNamesItsPlaceholderOnlyInTheDarkTheme) {
    LanguageSwitch::setResourceRoot(bundleResourceFolder());
    KXSearchField field;
    field.setPlaceholderText(QStringLiteral("own"));
    field.resize(120, 22);
    {
        test::ScopedTheme light(ColorTheme::light);
        // Paints the field under the current theme before its placeholder is read.
        field.grab();
        EXPECT_EQ(field.placeholderText(), QStringLiteral("own"));
        // An alpha of 0 means that the light theme adds no visible tint.
        EXPECT_EQ(KXSearchField::tintColor().alpha(), 0);
    }
    // Starts after the light theme's block has ended, so the two settings do not overlap. The
    // field is the same one, and its own placeholder now gives way to the localized text.
    test::ScopedTheme dark(ColorTheme::dark);
    field.grab();
    EXPECT_EQ(field.placeholderText(), QString::fromStdString(localized("table.filter")));
    QColor expected = Colors::shared().mediumBackgroundColor();
    // The expected colour is built with the same alpha call, which lets the comparison be exact.
    expected.setAlphaF(0.3f);
    EXPECT_EQ(KXSearchField::tintColor(), expected);
}

} // namespace
} // namespace quantelo
