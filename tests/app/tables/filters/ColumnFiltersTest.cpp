/*
 * Drives a table's column filters from typed input to the rows shown, then to their saved JSON and
 * back. FilteredAdapter gives four columns one kind of filter each; a test adds rows, edits a
 * filtering model fetched by column identifier, and compares the names that are left. The later
 * tests encode the filters, restore them into another adapter, and decode saved forms that are
 * unknown or malformed. Number locale, time zone and date locale are shared settings, so the
 * fixture fixes them before it sets up the adapter.
 */
#include "../TableTestSupport.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/FormattingSettings.h"
#include "support/ScopedInstall.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/filters/ColumnItemFilter.h"
#include "tables/filters/DatesFilteringModel.h"
#include "tables/filters/FilterEncoder.h"
#include "tables/filters/QuickFilteringModel.h"
#include "tables/filters/SimpleFilteringModel.h"
#include "tables/filters/TableFilteringManager.h"
#include "tables/filters/ValuesFilteringModel.h"

#include <QDateTime>
#include <QMenu>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Names = std::vector<std::string>;

// Number settings in which only the locale varies, so a test can change how typed numbers are read
// by installing another instance.
class ColumnFiltersLocale final : public FormattingSettings {
public:
    explicit ColumnFiltersLocale(std::string locale) : locale_(std::move(locale)) {}
    bool disableRegionalFormattingNumbers() const override { return false; }
    bool showQuantityInLots() const override { return false; }
    std::string localeIdentifier() const override { return locale_; }

private:
    std::string locale_;
};

// The test table with a numeric range on "number", a value list on "name",
// a quick text on "code" (the name's text) and a date range on "time" (the
// number as milliseconds).
class FilteredAdapter : public test::TestAdapter {
public:
    // The base call comes first because the number and name columns are changed in place and the
    // code column borrows the name's stringValue. The types are set here because the filters
    // already exist when setUp() returns.
    void createColumns() override {
        TestAdapter::createColumns();
        numberColumn()->filterType = ColumnFilterType::value;
        nameColumn()->filterType = ColumnFilterType::simple;
        auto code = std::make_shared<ColumnItem>("code", "Code", 100);
        code->stringValue = nameColumn()->stringValue;
        code->filterType = ColumnFilterType::quick;
        columnsDictionary.append(code);
        auto time = std::make_shared<ColumnItem>("time", "Time", 100);
        time->filterType = ColumnFilterType::date;
        columnsDictionary.append(time);
    }

    // The cast yields null if the column holds another kind of model, and at() throws if the
    // identifier has no filter, so the caller must ask for the kind that createColumns() chose.
    template <typename Model>
    std::shared_ptr<Model> model(const std::string& identifier) const {
        return std::dynamic_pointer_cast<Model>(
            filteringManager.columnFilters.at(identifier)->filteringModel);
    }
    // Adds a row (the time cell takes the number) and keeps it.
    void add(std::optional<double> number, std::optional<std::string> text) {
        auto row = makeRow(number, std::move(text));
        // makeRow() takes only the number and the text, so the time cell is filled separately; a
        // missing number is passed on as missing.
        row->cellItem(*columnsDictionary.column("time"))->setRealValue(number);
        arrayRowItems.push_back(row);
    }
    // Filters again on each call, so the result matches the current filter values even in tests
    // that install no onChange handler.
    Names shown() {
        applyFilter();
        return test::namesOf(filteredArrayRowItems);
    }
};

class ColumnFiltersTest : public ::testing::Test {
protected:
    // The members are built before this body runs, so the adapter already exists here, but its
    // setUp() waits until the zone and the locale are fixed.
    ColumnFiltersTest() {
        test::tablesApplication();
        FormatType::setGlobalTimeZone("UTC");
        FormatType::setCurrentLocale("en_US");
        adapter->setUp(false);
    }

    // Declared before the adapter, so the settings are in place when it is made and, as members
    // are destroyed in reverse order, are released only after it.
    ScopedInstall<FormattingSettings> numbers{std::make_shared<ColumnFiltersLocale>("en_US")};
    std::shared_ptr<FilteredAdapter> adapter = std::make_shared<FilteredAdapter>();
};

TEST_F(ColumnFiltersTest, SetUpMakesTheKindOfEachColumnWithNothingShown) {
    const auto& filters = adapter->filteringManager.columnFilters;
    ASSERT_EQ(filters.size(), 4U);
    EXPECT_EQ(filters.at("number")->filteringModel->typeName(), "ValuesFilteringModel");
    EXPECT_EQ(filters.at("name")->filteringModel->typeName(), "SimpleFilteringModel");
    EXPECT_EQ(filters.at("code")->filteringModel->typeName(), "QuickFilteringModel");
    EXPECT_EQ(filters.at("time")->filteringModel->typeName(), "DatesFilteringModel");
    // This single preset is the daily one that the date range test applies by its title.
    EXPECT_EQ(adapter->model<DatesFilteringModel>("time")->presets.size(), 1U);
    for (const auto& column : adapter->columnsDictionary.orderedColumns()) {
        EXPECT_EQ(column->filterState, ColumnItemFilterState::none) << column->identifier;
    }
    EXPECT_FALSE(adapter->filteringManager.isFiltered());

    // A time column takes no presets; a column without a filter type gets no filter.
    auto time = std::make_shared<ColumnItem>("t", "T", 10);
    time->filterType = ColumnFilterType::time;
    const auto timeFilter = ColumnItemFilter::makeColumnFilter(time);
    ASSERT_NE(timeFilter, nullptr);
    EXPECT_TRUE(std::dynamic_pointer_cast<DatesFilteringModel>(timeFilter->filteringModel)->presets.empty());
    // The type is read when the filter is made, so the same column can be used again; with no type
    // the result is a null pointer.
    time->filterType = ColumnFilterType::none;
    EXPECT_EQ(ColumnItemFilter::makeColumnFilter(time), nullptr);

    // An empty manager filters nothing.
    EXPECT_TRUE(TableFilteringManager{}.rowMatches(*adapter->makeRow(1, "a")));
}

TEST_F(ColumnFiltersTest, QuickTextIsCaseSensitiveAndNeedsACellText) {
    for (const auto& name : {"xABy", "xaby", "AB"}) {
        adapter->add(1, name);
    }
    adapter->add(1, std::nullopt);
    const auto quick = adapter->model<QuickFilteringModel>("code");
    // Setting the text and emptying it must each report once. Switching the column's availability
    // in between reports nothing, which gives the 2 at the end.
    int changes = 0;
    quick->onChange = [&] {
        ++changes;
        adapter->applyFilter();
    };

    quick->matchingValueChanged(QStringLiteral("AB"));
    EXPECT_EQ(adapter->shown(), (Names{"xABy", "AB"})) << "capitals only; the row without text is dropped";
    EXPECT_EQ(adapter->columnsDictionary.column("code")->filterState, ColumnItemFilterState::active);

    // The text "AB" stays set while the column is unavailable, yet all four rows return, including
    // the one without text. The column therefore has a say in whether its model is applied.
    adapter->columnsDictionary.column("code")->available = false;
    EXPECT_FALSE(adapter->filteringManager.isFiltered()) << "an unavailable column does not filter";
    EXPECT_EQ(adapter->shown().size(), 4U);
    adapter->columnsDictionary.column("code")->available = true;

    quick->matchingValueChanged(QString());
    EXPECT_EQ(quick->matchingStringValue, std::nullopt) << "an empty text is none, not empty";
    EXPECT_EQ(adapter->columnsDictionary.column("code")->filterState, ColumnItemFilterState::none);
    EXPECT_EQ(adapter->shown().size(), 4U);
    EXPECT_EQ(changes, 2);
}

TEST_F(ColumnFiltersTest, ValueListKeepsTickedValuesAndSortsAsAFileBrowser) {
    for (const auto& name : {"b10", "B9", "a", "c"}) {
        adapter->add(1, name);
    }
    adapter->add(1, std::nullopt);
    const auto list = adapter->model<SimpleFilteringModel>("name");
    // Plain byte order would give B9, a, b10, c. The expected order ignores case and compares
    // digits as numbers, so 9 comes before 10. The row without text offers no value.
    EXPECT_EQ(list->offeredValues(), (Names{"a", "B9", "b10", "c"}));

    // Passing false ticks the value, as the rows shown next confirm: a and c stay, while b10, B9
    // and the row without text go.
    list->itemDidSelected("a", false);
    list->itemDidSelected("c", false);
    EXPECT_EQ(adapter->shown(), (Names{"a", "c"}));
    EXPECT_EQ(adapter->nameColumn()->filterState, ColumnItemFilterState::active);

    // "c" leaves the table: still offered, ticked, and it can be unticked.
    adapter->arrayRowItems.pop_back();
    // Two removals are needed because the row without text was added last; the second one takes
    // "c" out.
    adapter->arrayRowItems.pop_back();
    EXPECT_EQ(list->offeredValues(), (Names{"a", "B9", "b10", "c"}));
    auto menu = list->filterMenu(nullptr);
    const auto items = menu->actions();
    // Actions 0 to 3 are the offered values a, B9, b10 and c in that order; two further entries
    // make six.
    ASSERT_EQ(items.size(), 6);
    EXPECT_TRUE(items[0]->isChecked());
    EXPECT_FALSE(items[1]->isChecked());
    EXPECT_TRUE(items[3]->isChecked());
    items[3]->trigger();
    EXPECT_EQ(list->equalityStringValues(), (std::optional<Names>(Names{"a"})));

    // Unticking the last value switches the filter off: no list, not an empty one.
    menu = list->filterMenu(nullptr);
    // Action 0 is still "a", the first value in the newly built menu and the only one left ticked.
    menu->actions()[0]->trigger();
    EXPECT_EQ(list->equalityStringValues(), std::nullopt);
    EXPECT_EQ(adapter->nameColumn()->filterState, ColumnItemFilterState::none);
    // Three of the five rows remain after the two removals, and they come in table order, not in
    // the sorted order of the list.
    EXPECT_EQ(adapter->shown(), (Names{"b10", "B9", "a"}));
}

TEST_F(ColumnFiltersTest, NumericRangeIsInclusiveAndReadInTheNumberLocale) {
    // The texts are typed lower and upper borders, and an empty one sets no border. Both ends
    // belong to the range: "10" as lower border keeps 10, and "9.5" as upper border keeps 9.5.
    struct Case {
        const char* locale;
        const char* more;
        const char* less;
        Names shown;
    };
    for (const auto& [value, name] : std::vector<std::pair<std::optional<double>, std::string>>{
             {10, "10"}, {11, "11"}, {9.5, "9.5"}, {1.5, "1.5"}, {std::nullopt, "none"}}) {
        adapter->add(value, name);
    }
    // The row named "none" has no number: it goes as soon as one border can be read and stays when
    // neither can. Borders of 11 and 10 are not swapped, so they match nothing. In de_DE "1,5" is
    // 1.5, and as both borders it keeps just that row, while "1.5" is no number there and leaves
    // the filter off.
    const std::vector<Case> cases{
        {"en_US", "10", "", {"10", "11"}},
        {"en_US", "", "9.5", {"9.5", "1.5"}},
        {"en_US", "11", "10", {}},
        {"en_US", "1,5", "", {"10", "11", "9.5", "1.5", "none"}},
        {"de_DE", "1,5", "1,5", {"1.5"}},
        {"de_DE", "1.5", "", {"10", "11", "9.5", "1.5", "none"}},
        {"en_US", "x", "y", {"10", "11", "9.5", "1.5", "none"}},
    };
    const auto range = adapter->model<ValuesFilteringModel>("number");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " [" + c.more + ", " + c.less + "]");
        // Must be installed before setBorders(), which reads the texts in the locale current at
        // that moment. It lasts for one case only, so the checks after the loop run in en_US
        // again.
        ScopedInstall<FormattingSettings> locale(std::make_shared<ColumnFiltersLocale>(c.locale));
        range->setBorders(QString::fromUtf8(c.more), QString::fromUtf8(c.less));
        EXPECT_EQ(adapter->shown(), c.shown);
        // The column's state has to follow the borders that were read, not the typed texts: "x"
        // and "y" leave it at none.
        EXPECT_EQ(adapter->numberColumn()->filterState, range->moreBorderValue || range->lessBorderValue
                                                            ? ColumnItemFilterState::active
                                                            : ColumnItemFilterState::none);
    }
    // "1,5" breaks en_US's grouping rule: no number, so no bound; "1,500" keeps it.
    range->setBorders(QStringLiteral("1,5"), QString());
    EXPECT_EQ(range->moreBorderValue, std::nullopt);
    range->setBorders(QStringLiteral("1,500"), QString());
    EXPECT_EQ(range->moreBorderValue, 1500.0);
    int changes = 0;
    range->onChange = [&] { ++changes; };
    // Both borders change in this one call, yet it reports once; clear() removes both and reports
    // the second time.
    range->setBorders(QStringLiteral("1"), QStringLiteral("2"));
    range->clear();
    EXPECT_EQ(changes, 2) << "one refilter per edit";
    EXPECT_FALSE(range->isActive());
    EXPECT_EQ(adapter->numberColumn()->filterState, ColumnItemFilterState::none);
}

TEST_F(ColumnFiltersTest, DateRangeReadsTypedDatesPresetsAndFallsBackToTextOrder) {
    const QTimeZone utc(QByteArray("UTC"));
    // The rows are placed around the current day in UTC because the daily preset depends on today,
    // and the fixture set the same zone for the date texts.
    const QDate today = QDateTime::currentDateTimeUtc().toTimeZone(utc).date();
    // Returns milliseconds since the epoch as a double, the form in which add() hands the number
    // to the time cell.
    const auto at = [&](QTime time, int dayOffset = 0) {
        return static_cast<double>(QDateTime(today.addDays(dayOffset), time, utc).toMSecsSinceEpoch());
    };
    adapter->add(at(QTime(0, 0)), "midnight");
    adapter->add(at(QTime(12, 0)), "noon");
    adapter->add(at(QTime(23, 59, 59)), "last second");
    adapter->add(at(QTime(23, 59, 59, 500)), "last half second");
    adapter->add(at(QTime(12, 0), -1), "yesterday");
    const auto dates = adapter->model<DatesFilteringModel>("time");

    // After only: that instant and everything later.
    dates->setBounds(QString::fromStdString(dates->dateText(static_cast<std::int64_t>(at(QTime(12, 0))))),
                     QString());
    // The bound went out as text and was read back, and the noon row still counts, so the lower
    // end is inclusive. Midnight and yesterday lie before it.
    EXPECT_EQ(adapter->shown(), (Names{"noon", "last second", "last half second"}));
    EXPECT_EQ(adapter->columnsDictionary.column("time")->filterState, ColumnItemFilterState::active);

    // A text that is no date is not kept: with no other text the filter is off.
    dates->setBounds(QStringLiteral("someday"), QString());
    EXPECT_EQ(dates->stringFrom, std::nullopt);
    EXPECT_EQ(dates->valueFrom, std::nullopt);
    EXPECT_FALSE(dates->isActive());
    EXPECT_EQ(adapter->columnsDictionary.column("time")->filterState, ColumnItemFilterState::none);

    // The daily preset ends at 23:59:59.000.
    dates->applyPreset(localized("panel.selector.DC.Daily"));
    // The last row is at 23:59:59.500, half a second past the end of the preset, so it drops out;
    // yesterday lies before its start.
    EXPECT_EQ(adapter->shown(), (Names{"midnight", "noon", "last second"}));
    // An unknown title changes nothing: the daily bounds stay in force and the same three rows
    // remain.
    dates->applyPreset("no such preset");
    EXPECT_EQ(adapter->shown(), (Names{"midnight", "noon", "last second"}));
}

TEST_F(ColumnFiltersTest, ATimeAloneCountsOnTheDayTheMenuOpenedAndTextsOrderWithoutNumbers) {
    auto timeColumn = std::make_shared<ColumnItem>("clock", "Clock", 10);
    DatesFilteringModel clock(timeColumn, {}, FilteringMenuItemViewStyle::time);
    const QTimeZone utc(QByteArray("UTC"));
    const QDateTime opened(QDate(2026, 3, 4), QTime(9, 0), utc);
    // Supplies the day for a text that holds only a time, so it has to be set before setBounds()
    // reads the text.
    clock.defaultDate = dateFromMilliseconds(opened.toMSecsSinceEpoch());
    // The text is made from a date in 1999 to show that its day is not carried along. Only
    // 14:30:05 survives, and the bound falls on 4 March 2026 at that time.
    const QString typed = QString::fromStdString(FormatType::timeString(
        dateFromMilliseconds(QDateTime(QDate(1999, 1, 1), QTime(14, 30, 5), utc).toMSecsSinceEpoch()),
        FormatType::Style::medium));
    clock.setBounds(typed, QString());
    ASSERT_TRUE(clock.valueFrom.has_value()) << typed.toStdString();
    EXPECT_EQ(*clock.valueFrom, QDateTime(QDate(2026, 3, 4), QTime(14, 30, 5), utc).toMSecsSinceEpoch());

    // Cells without a number (the name column) are judged by their text.
    const auto byText = std::make_shared<DatesFilteringModel>(
        adapter->nameColumn(), std::vector<PresetValue>{}, FilteringMenuItemViewStyle::dateTime);
    // The fields are set directly, without setBounds(), to combine a text range with a numeric
    // bound. For the name cells the text decides: "c" lies between "b" and "d", "e" lies after
    // "d", and a cell with neither number nor text does not match.
    byText->stringFrom = "b";
    byText->stringTo = "d";
    byText->valueFrom = 0;
    EXPECT_TRUE(byText->matches(*adapter->makeRow(1, "c")));
    EXPECT_FALSE(byText->matches(*adapter->makeRow(1, "e")));
    EXPECT_FALSE(byText->matches(*adapter->makeRow(1, std::nullopt)));
}

TEST_F(ColumnFiltersTest, TwoActiveFiltersOnDifferentColumnsBothDecide) {
    // Each rejected row fails just one filter: 5 with "a" is below the border, and 20 with "b" is
    // not a ticked value. Only 20 with "a" passes both.
    adapter->add(5, "a");
    adapter->add(20, "a");
    adapter->add(20, "b");
    adapter->model<ValuesFilteringModel>("number")->setBorders(QStringLiteral("10"), QString());
    adapter->model<SimpleFilteringModel>("name")->itemDidSelected("a", false);
    EXPECT_TRUE(adapter->filteringManager.isFiltered());
    EXPECT_EQ(adapter->shown(), (Names{"a"}));
    // Two rows are named "a", so the name cannot tell which one was kept; its number can.
    EXPECT_EQ(adapter->filteredArrayRowItems.front()->cellItem(*adapter->numberColumn())->realValue(), 20.0);
}

// The saved form.

TEST_F(ColumnFiltersTest, ALowerBoundAloneWritesOnlyItself) {
    adapter->model<ValuesFilteringModel>("number")->setBorders(QStringLiteral("10"), QString());
    const auto saved = adapter->filteringManager.encode();
    // The upper border is unset and is left out, not written as null. The typed "10" is held as a
    // double, hence 10.0. The comparison is of exact text, so the order of the keys matters too.
    EXPECT_EQ(saved["filters"]["number"].dump(),
              R"({"filterEncoder":{"type":"ValuesFilteringModel","filter":{"moreBorderValue":10.0}}})");
    // A filter that is switched off is still written, with its type and an empty object, while a
    // manager without columns writes no entries at all.
    EXPECT_EQ(saved["filters"]["name"].dump(),
              R"({"filterEncoder":{"type":"SimpleFilteringModel","filter":{}}})");
    EXPECT_EQ(TableFilteringManager{}.encode().dump(), R"({"filters":{}})");
}

TEST_F(ColumnFiltersTest, EveryKindRoundTripsThroughTheTableStateIntoANewTable) {
    // Only 2000 with "a" passes all four filters. 1000 is before the date bound, 3000 with "b"
    // fails the list and the quick text, 4000 with "ab" contains an "a" but is not the ticked
    // value, and 5000 is above the border.
    for (const auto& [value, name] : std::vector<std::pair<double, std::string>>{
             {1'000, "a"}, {2'000, "a"}, {3'000, "b"}, {4'000, "ab"}, {5'000, "a"}}) {
        adapter->add(value, name);
    }
    adapter->model<ValuesFilteringModel>("number")->setBorders(QString(), QStringLiteral("4000"));
    adapter->model<SimpleFilteringModel>("name")->itemDidSelected("a", false);
    adapter->model<QuickFilteringModel>("code")->matchingValueChanged(QStringLiteral("a"));
    const auto dates = adapter->model<DatesFilteringModel>("time");
    // 2000 milliseconds is a whole number of seconds, so the bound needs no fraction to pass
    // through its text form.
    dates->setBounds(QString::fromStdString(dates->dateText(2'000)), QString());
    const Names shown = adapter->shown();
    ASSERT_EQ(shown, (Names{"a"}));

    // Two tables are used so that the filters can travel only through the encoded state; the
    // restoring one is given no adapter.
    QuickTable saving;
    saving.setAdapter(adapter);
    QuickTable restoring;
    ASSERT_TRUE(restoring.decodeState(saving.encodeState()));

    // Has its own columns and models and takes over only the rows, so an equal result has to come
    // from the restored values. Its setUp() must run before restoreValues(), because that creates
    // the filters to be filled.
    auto fresh = std::make_shared<FilteredAdapter>();
    fresh->setUp(false);
    fresh->arrayRowItems = adapter->arrayRowItems;
    int changes = 0;
    // Installed before the restore, so that the single report expected from it is counted.
    fresh->model<DatesFilteringModel>("time")->onChange = [&] { ++changes; };
    fresh->filteringManager.restoreValues(restoring.filteringManagerRestored());
    EXPECT_EQ(fresh->shown(), shown);
    EXPECT_EQ(fresh->model<ValuesFilteringModel>("number")->lessBorderValue, 4000.0);
    EXPECT_EQ(fresh->model<SimpleFilteringModel>("name")->equalityStringValues(),
              (std::optional<Names>(Names{"a"})));
    EXPECT_EQ(fresh->model<QuickFilteringModel>("code")->matchingStringValue, "a");
    // The restored dates filter is live at once, with its bound as text.
    const auto restoredDates = fresh->model<DatesFilteringModel>("time");
    EXPECT_EQ(restoredDates->valueFrom, 2'000);
    EXPECT_EQ(restoredDates->stringFrom, dates->dateText(2'000));
    EXPECT_TRUE(restoredDates->isActive());
    EXPECT_EQ(changes, 1);
    for (const auto& column : fresh->columnsDictionary.orderedColumns()) {
        EXPECT_EQ(column->filterState, ColumnItemFilterState::active) << column->identifier;
    }

    // A text range restores too.
    auto strings = std::make_shared<StringsFilteringModel>(fresh->nameColumn());
    // None of the adapter's columns uses a text range, so this manager is put together by hand
    // around a model on the name column.
    TableFilteringManager live;
    live.columnFilters["name"] = std::make_shared<ColumnItemFilter>(strings);
    TableFilteringManager saved = *TableFilteringManager::decode(nlohmann::ordered_json::parse(
        R"({"filters":{"name":{"filterEncoder":{"type":"StringsFilteringModel","filter":{"stringTo":"b"}}}}})"));
    // The values are carried over into the model that this manager already holds under the same
    // key, which is why the local pointer sees the bound.
    live.restoreValues(saved);
    EXPECT_EQ(strings->stringTo, "b");
    EXPECT_TRUE(live.isFiltered());
}

TEST_F(ColumnFiltersTest, SavedFiltersOfNoKnownKindOrAnotherKindRestoreNothing) {
    adapter->add(1, "a");
    adapter->add(2, "b");
    // Decodes one saved form, restores it into a new adapter over the same two rows and returns
    // the names shown. Decoding has to succeed for each form here; it is the restore that must
    // have no effect.
    const auto restore = [&](const char* filters) {
        auto fresh = std::make_shared<FilteredAdapter>();
        fresh->setUp(false);
        fresh->arrayRowItems = adapter->arrayRowItems;
        const auto saved = TableFilteringManager::decode(nlohmann::ordered_json::parse(filters));
        EXPECT_TRUE(saved.has_value()) << filters;
        if (saved) {
            fresh->filteringManager.restoreValues(*saved);
        }
        EXPECT_FALSE(fresh->filteringManager.isFiltered()) << filters;
        return fresh->shown();
    };
    // In order: a type that is not known, a known type without its filter object, a quick text
    // saved for the column that holds a value list, and a state with no filters at all.
    for (const char* filters : {
             R"({"filters":{"name":{"filterEncoder":{"type":"PriceFilteringModel","filter":{"x":1}}}}})",
             R"({"filters":{"name":{"filterEncoder":{"type":"SimpleFilteringModel"}}}})",
             R"({"filters":{"name":{"filterEncoder":{"type":"QuickFilteringModel",)"
             R"("filter":{"matchingStringValue":"a"}}}}})",
             R"({})",
         }) {
        EXPECT_EQ(restore(filters), (Names{"a", "b"}));
    }
    // A placeholder of no known kind filters nothing itself.
    const auto unknown = ColumnItemFilter::decode(
        nlohmann::ordered_json::parse(R"({"filterEncoder":{"type":"Other","filter":{}}})"));
    // An unknown type still decodes to an object, in contrast to a missing type or one that is not
    // a string, which the next test expects to fail.
    ASSERT_NE(unknown, nullptr);
    EXPECT_FALSE(unknown->isActive());
}

TEST_F(ColumnFiltersTest, BrokenSavedFiltersFailTheTableState) {
    // These have the wrong shape, not just an unknown type: a missing encoder or type, a number as
    // type, a number in the list of texts, a text where a number belongs, and an array in place of
    // the filters object. One such entry is enough to leave the whole manager without a value.
    for (
        const char* filters : {
            R"({"filters":{"name":{}}})",
            R"({"filters":{"name":{"filterEncoder":{"filter":{}}}}})",
            R"({"filters":{"name":{"filterEncoder":{"type":3,"filter":{}}}}})",
            R"({"filters":{"name":{"filterEncoder":{"type":"SimpleFilteringModel",)"
            R"("filter":{"equalityStringValues":[1]}}}}})",
            R"({"filters":{"n":{"filterEncoder":{"type":"ValuesFilteringModel","filter":{"lessBorderValue":"1"}}}}})",
            R"({"filters":{"n":{"filterEncoder":{"type":"DatesFilteringModel","filter":{"valueTo":"1"}}}}})",
            R"({"filters":[]})",
        }) {
        EXPECT_FALSE(TableFilteringManager::decode(nlohmann::ordered_json::parse(filters)).has_value())
            << filters;
    }
    QuickTable table;
    // Starts from a state the table wrote itself, so the replaced filter part alone accounts for
    // the failure.
    auto state = table.encodeState();
    state["filteringManager"] = nlohmann::ordered_json::parse(R"({"filters":{"name":{}}})");
    EXPECT_FALSE(table.decodeState(state));

    // A bound that no 64-bit integer holds is no bound; the other one reads.
    for (const char* number : {"1.5", "1e300", "-1e300", "1e19"}) {
        // 1.5 has a fraction, 1e19 is above the 64-bit maximum of about 9.22e18, and the other two
        // lie far outside on either side. The model is still made, and only its upper bound stays
        // empty.
        const auto dates = DatesFilteringModel::restore(nlohmann::ordered_json::parse(
            std::string(R"({"valueFrom": 1700000000000, "valueTo": )") + number + "}"));
        ASSERT_NE(dates, nullptr) << number;
        EXPECT_EQ(dates->valueFrom, std::optional<std::int64_t>(1'700'000'000'000)) << number;
        EXPECT_FALSE(dates->valueTo) << number;
    }
}

TEST_F(ColumnFiltersTest, SavedRawValuesOutsideTheirRangeReadAsNone) {
    struct Case {
        std::int64_t raw;
        std::optional<ColumnFilterType> type;
        ColumnItemFilterState state;
    };
    // Each raw number is read as both enums. 1 is known to both, as quick and as active, while 5
    // is a type but no state. An unknown type gives no value, whereas an unknown state becomes
    // none, so only the type lets a caller tell the two apart.
    for (const auto& c : {Case{0, ColumnFilterType::none, ColumnItemFilterState::none},
                          Case{1, ColumnFilterType::quick, ColumnItemFilterState::active},
                          Case{5, ColumnFilterType::time, ColumnItemFilterState::none},
                          Case{9, std::nullopt, ColumnItemFilterState::none},
                          Case{-1, std::nullopt, ColumnItemFilterState::none}}) {
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(columnFilterTypeFromRaw(c.raw), c.type);
        EXPECT_EQ(columnItemFilterStateFromRaw(c.raw), c.state);
    }
}

} // namespace
} // namespace quantelo
