/*
 * Feeds synthetic key, wheel and click events to the range and quick filter views and checks the
 * texts they show and the values they hand to recording delegates. The fixture holds one range
 * view wired to a recorder, so the tests can tell an edit that only changes text from one that
 * reports. The last test goes the other way: it sets values on four filter models, builds their
 * menus and checks that the embedded views show those values, saving a picture of each menu.
 */
#include "../TableTestSupport.h"

#include "foundation/dates/FormatType.h"
#include "foundation/numbers/FormattingSettings.h"
#include "support/ScopedInstall.h"
#include "tables/filters/ColumnItemFilter.h"
#include "tables/filters/DatesFilteringModel.h"
#include "tables/filters/FilteringMenuItemView.h"
#include "tables/filters/QuickFilteringMenuItemView.h"
#include "tables/filters/QuickFilteringModel.h"
#include "tables/filters/SimpleFilteringModel.h"
#include "tables/filters/ValuesFilteringModel.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QToolButton>
#include <QWheelEvent>
#include <QWidgetAction>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quantelo {
namespace {

// Pins number parsing and display to en_US, so the dot is the decimal separator and "1,000" reads
// as one thousand whatever the machine's locale is.
class FilterMenuViewsLocale final : public FormattingSettings {
public:
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return "en_US"; }
};

// Every hand-back of a range view, as (more, less).
class RecordingRangeDelegate : public FilteringViewDelegate {
public:
    void filteringViewValuesChanged(FilteringMenuItemView& /*view*/, const QString& more,
                                    const QString& less) override {
        calls.emplace_back(more.toStdString(), less.toStdString());
    }
    std::vector<std::pair<std::string, std::string>> calls;
};

// Keeps a missing value apart from an empty text: a cleared filter is recorded as nullopt, not as
// "".
class RecordingQuickDelegate : public QuickFilteringMenuItemDelegate {
public:
    void matchingValueChanged(const std::optional<QString>& value) override {
        calls.push_back(value ? std::optional<std::string>(value->toStdString()) : std::nullopt);
    }
    std::vector<std::optional<std::string>> calls;
};

// Sends only the release half of a key stroke, so whatever the caller then observes was done on
// release. sendEvent delivers synchronously, and the result can be checked on the next line.
void releaseKey(QWidget* widget, int key) {
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Digs the view out of the menu's first action. The menu must not be empty and that action must be
// a QWidgetAction; a default widget of another type gives null, which callers here would
// dereference.
template <typename View>
View* viewOf(QMenu& menu) {
    return dynamic_cast<View*>(qobject_cast<QWidgetAction*>(menu.actions().front())->defaultWidget());
}

class FilterMenuViewsTest : public ::testing::Test {
protected:
    // The delegate is declared after the view, but both exist by the time the constructor body
    // runs, so the wiring is done here.
    FilterMenuViewsTest() { view.fieldsDelegate = delegate; }

    // Made before any widget.
    QApplication& application = test::tablesApplication();
    // Declared above the view so that the locale is already installed when the view is
    // constructed.
    ScopedInstall<FormattingSettings> numbers{std::make_shared<FilterMenuViewsLocale>()};
    FilteringMenuItemView view;
    std::shared_ptr<RecordingRangeDelegate> delegate = std::make_shared<RecordingRangeDelegate>();
};

TEST_F(FilterMenuViewsTest, ValueInputsStepByOneUnitAndKeepTheirFraction) {
    struct Case {
        const char* text;
        int key;
        const char* shown;
    };
    // Text that is empty or no number counts as 0, so "abc" steps down to -1. A step crosses zero
    // without stopping (0.25 - 1 = -0.75), and the result is written without group separators:
    // "1,000" becomes "1001".
    for (const auto& c : {Case{"", Qt::Key_Up, "1"}, Case{"-1", Qt::Key_Down, "-2"},
                          Case{"12.5", Qt::Key_Up, "13.5"}, Case{"0.25", Qt::Key_Down, "-0.75"},
                          Case{"abc", Qt::Key_Down, "-1"}, Case{"1,000", Qt::Key_Up, "1001"}}) {
        SCOPED_TRACE(std::string(c.text) + (c.key == Qt::Key_Up ? " up" : " down"));
        for (auto* field : {view.moreField(), view.lessField()}) {
            field->setText(QString::fromUtf8(c.text));
            releaseKey(field, c.key);
            EXPECT_EQ(field->text().toStdString(), c.shown);
        }
    }
    // The wheel rolled away from the user steps up.
    view.moreField()->setText(QString());
    // Qt reports one ordinary wheel notch as an angle delta of 120; positive means away from the
    // user.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.moreField(), &wheel);
    EXPECT_EQ(view.moreField()->text(), QStringLiteral("1"));
    EXPECT_TRUE(delegate->calls.empty()) << "a step hands nothing back";

    // Under these styles the field's content is not a number to step, so even a text like "5" must
    // survive the Up key.
    for (const auto style : {FilteringMenuItemViewStyle::dateTime, FilteringMenuItemViewStyle::time,
                             FilteringMenuItemViewStyle::none}) {
        view.setStyle(style);
        view.moreField()->setText(QStringLiteral("5"));
        releaseKey(view.moreField(), Qt::Key_Up);
        EXPECT_EQ(view.moreField()->text(), QStringLiteral("5"));
    }
}

TEST_F(FilterMenuViewsTest, RangeTextsGoBackOnceOnReturnClearAndClose) {
    view.lessField()->setText(QStringLiteral("100"));
    releaseKey(view.lessField(), Qt::Key_Tab);
    EXPECT_TRUE(delegate->calls.empty()) << "leaving an input hands nothing back";

    // Closing a watched menu is what commits texts that were typed but never confirmed. The
    // untouched input is handed back as "", next to "100".
    QMenu menu;
    view.watchMenu(&menu);
    menu.popup(QPoint(0, 0));
    menu.hide();
    ASSERT_EQ(delegate->calls.size(), 1U);
    EXPECT_EQ(delegate->calls.back(), (std::pair<std::string, std::string>{"", "100"}));

    view.moreField()->setText(QStringLiteral("5"));
    Q_EMIT view.moreField()->returnPressed();
    EXPECT_EQ(delegate->calls.back(), (std::pair<std::string, std::string>{"5", "100"}));

    view.btnClearMore()->click();
    // Close, Return and Clear have reported once each, which makes three. An exact count catches
    // an action that reports twice, which a look at the last entry would miss.
    ASSERT_EQ(delegate->calls.size(), 3U);
    EXPECT_EQ(delegate->calls.back(), (std::pair<std::string, std::string>{"", "100"}));
    EXPECT_TRUE(view.moreField()->text().isEmpty());
    // The 7 is only typed, not confirmed, yet it comes back with the click below: a hand-back
    // carries the current text of both inputs, not just the cleared one.
    view.moreField()->setText(QStringLiteral("7"));
    view.btnClearLess()->click();
    ASSERT_EQ(delegate->calls.size(), 4U);
    EXPECT_EQ(delegate->calls.back(), (std::pair<std::string, std::string>{"7", ""}));

    // With the fixture's reference to the recorder gone, both actions are called directly and only
    // have to return; nothing is recorded to compare.
    delegate.reset();
    view.textFieldAction();
    view.btnClearMoreAction();
}

TEST_F(FilterMenuViewsTest, AClearedQuickFilterHandsBackNothing) {
    QuickFilteringMenuItemView quick;
    auto recorder = std::make_shared<RecordingQuickDelegate>();
    quick.fieldsDelegate = recorder;
    quick.setMatchingField(QStringLiteral("AB"));
    Q_EMIT quick.tfMatching()->returnPressed();
    quick.btnClear()->click();
    QMenu menu;
    quick.watchMenu(&menu);
    menu.popup(QPoint(0, 0));
    menu.hide();
    // One entry each for Return, Clear and closing the menu. The close reports nullopt again
    // because the input is still empty, and setMatchingField itself adds no entry.
    EXPECT_EQ(recorder->calls, (std::vector<std::optional<std::string>>{"AB", std::nullopt, std::nullopt}));
}

TEST_F(FilterMenuViewsTest, MenusOfTheFourKindsShowTheirValues) {
    FormatType::setGlobalTimeZone("UTC");
    auto adapter = test::makeTestAdapter();
    for (const auto& name : {"EURUSD", "GBPUSD", "USDJPY"}) {
        adapter->arrayRowItems.push_back(adapter->makeRow(1, name));
    }
    // ASSERT_FALSE leaves only this lambda when it fails, not the calling test, and it needs the
    // lambda to return void. The menus are never popped up here, so adjustSize gives them their
    // size before the grab.
    const auto save = [](QMenu& menu, const char* name) {
        menu.adjustSize();
        const QImage picture = menu.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((test::tablesArtefactFolder() / name).string()));
    };

    auto quickShared = std::make_shared<QuickFilteringModel>(adapter->nameColumn());
    quickShared->matchingStringValue = "USD";
    auto quickMenu = quickShared->filterMenu(nullptr);
    EXPECT_EQ(viewOf<QuickFilteringMenuItemView>(*quickMenu)->tfMatching()->text(), QStringLiteral("USD"));
    save(*quickMenu, "quick-filter-menu.png");

    auto list = std::make_shared<SimpleFilteringModel>(adapter->nameColumn());
    list->delegate = adapter;
    list->itemDidSelected("GBPUSD", false);
    auto listMenu = list->filterMenu(nullptr);
    // An ASSERT, because the next check indexes into the actions and must not run on a shorter
    // list.
    ASSERT_EQ(listMenu->actions().size(), 5);
    EXPECT_TRUE(listMenu->actions()[1]->isChecked());
    save(*listMenu, "value-list-filter-menu.png");

    auto range = std::make_shared<ValuesFilteringModel>(adapter->numberColumn());
    range->moreBorderValue = 10;
    range->lessBorderValue = 12.5;
    auto rangeMenu = range->filterMenu(nullptr);
    auto* rangeView = viewOf<FilteringMenuItemView>(*rangeMenu);
    // A whole bound gains one decimal in the field: 10 is shown as "10.0", while 12.5 stays as it
    // is.
    EXPECT_EQ(rangeView->moreField()->text(), QStringLiteral("10.0"));
    EXPECT_EQ(rangeView->lessField()->text(), QStringLiteral("12.5"));
    EXPECT_EQ(rangeView->style(), FilteringMenuItemViewStyle::value);
    save(*rangeMenu, "numeric-filter-menu.png");

    auto dates = std::make_shared<DatesFilteringModel>(
        adapter->numberColumn(), DatesFilteringModel::defaultPresets(), FilteringMenuItemViewStyle::dateTime);
    auto datesMenu = dates->filterMenu(nullptr);
    auto* datesView = viewOf<FilteringMenuItemView>(*datesMenu);
    EXPECT_FALSE(datesView->morePlaceholderLabel().isEmpty());
    EXPECT_EQ(datesView->style(), FilteringMenuItemViewStyle::dateTime);
    // The view, the preset after a separator, a separator and Clear.
    ASSERT_EQ(datesMenu->actions().size(), 5);
    // Index 2 is the preset: the view is 0 and the first separator is 1. Triggering it must
    // activate the model itself, not just change the menu.
    datesMenu->actions()[2]->trigger();
    EXPECT_TRUE(dates->isActive());
    // The menu is built again because the bounds are compared with a fresh view; datesView belongs
    // to the earlier menu, so the view is looked up anew.
    datesMenu = dates->filterMenu(nullptr);
    EXPECT_EQ(viewOf<FilteringMenuItemView>(*datesMenu)->moreField()->text().toStdString(),
              dates->stringFrom);
    save(*datesMenu, "date-filter-menu.png");
}

} // namespace
} // namespace quantelo
