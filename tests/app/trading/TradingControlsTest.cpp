/*
 * Drives the quantity, price and stop-loss controls by direct calls, with no window shown, and
 * compares what they report, display and refuse with tables of cases; a separate test checks where
 * attributed text is placed. A recorder set as a control's delegate appends reported values to a
 * list in the fixture, so a loop empties that list before it builds the next control. Quantity
 * limits come from a fixed risk source that the control reaches through the symbol's environment.
 */
#include "accounts/Account.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/RiskPlanSource.h"
#include "platform/BundleResources.h"
#include "support/DecimalLiteral.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "trading/AttributedText.h"
#include "trading/PriceControl.h"
#include "trading/ProtectiveOrderControls.h"
#include "trading/QuantityControl.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

using test::dec;

// The values a control reported.
class ValueRecorder : public QObject, public LeftRightButtonNumericControlDelegate {
public:
    // Keeps a reference to the caller's list, so the list must outlive the control that owns the
    // recorder. Here it is a fixture member, while the controls are locals of the tests.
    ValueRecorder(std::vector<Decimal>& values, QObject* parent) : QObject(parent), values_(values) {}
    void numericControlValueChanged(LeftRightButtonNumericControl&, const Decimal& value) override {
        values_.push_back(value);
    }
    void numericControlRightButtonToggled(bool) override {}
    void numericControlLeftButtonToggled(bool) override {}
    void numericControlErrorChanged(const std::optional<QString>&) override {}

private:
    std::vector<Decimal>& values_;
};

// Gives the same smallest and largest lot for whatever symbol is asked about, so a case's expected
// limits depend only on the lot size, the lot step and the account.
class FixedRiskEntry : public IRiskPlanEntry {
public:
    FixedRiskEntry(Decimal minimal, Decimal maximal) : minimal_(minimal), maximal_(maximal) {}
    Decimal minimalLotBDForSymbol(const SymbolInfo&) const override { return minimal_; }
    Decimal maxLotBDForSymbol(const SymbolInfo&) const override { return maximal_; }

private:
    Decimal minimal_, maximal_;
};

// One entry for every symbol and account, at a revision of its own.
class FixedRiskSource : public RiskPlanSource {
public:
    FixedRiskSource(Decimal minimal, Decimal maximal)
        : entry_(std::make_shared<FixedRiskEntry>(minimal, maximal)), revision_(++revisions) {}
    std::int64_t riskPlanUpdate() const override { return revision_; }
    RiskPlanEntries entriesForSymbol(const SymbolInfo&, std::int64_t) const override { return {{0, entry_}}; }

private:
    // Shared by the sources and raised before use: the first source gets 1001, the next 1002. Two
    // sources therefore differ in revision even when their limits are equal.
    static inline std::atomic<std::int64_t> revisions{1000};
    std::shared_ptr<const FixedRiskEntry> entry_;
    std::int64_t revision_;
};

class TradingControlsTest : public ::testing::Test {
protected:
    // The application comes first because widgets cannot be made without one. The resource root is
    // needed for the message texts that the price test compares word for word.
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
    }

    // The recorder is attached before the caller sets limits and a start value, so a value
    // reported during that set-up would land in the list too.
    template <typename Control>
    std::unique_ptr<Control> watched() {
        auto control = std::make_unique<Control>();
        watch(*control);
        return control;
    }
    // The values reported from now on (as an editor, set up before it is
    // handed its row). The control owns its recorder, as it owns a row's relay.
    void watch(LeftRightButtonNumericControl& control) {
        control.setValueDelegate(new ValueRecorder(values, &control));
    }
    QString text(const LeftRightButtonNumericControl& control) const {
        return control.leftRightButtonTextEdit->textEdit->text();
    }

    std::vector<Decimal> values;
};

// The plan allows 1 to 50 lots of 100 units, and the account limit is in units. A limit of 2000 is
// 20 lots, below the plan's 50, so the maximum is 20 lots or 2000 units. A limit of 9000 would be
// 90 lots, so the plan's 50 wins, and 0 means no account limit. In units the minimum and the step
// are multiplied by the lot size as well.
TEST_F(TradingControlsTest, QuantityLimitsComeFromTheRiskPlanAndTheAccount) {
    struct Case {
        const char* name;
        const char* lotStep;
        std::int64_t maxOrderAmount;
        bool lots;
        Decimal min, max, step;
        int digits;
    };
    const Case cases[] = {
        {"lots", "1", 2000, true, dec("1"), dec("20"), dec("1"), 0},
        {"units", "1", 2000, false, dec("100"), dec("2000"), dec("100"), 0},
        {"no account limit, lots", "1", 0, true, dec("1"), dec("50"), dec("1"), 0},
        {"no account limit, units", "1", 0, false, dec("100"), dec("5000"), dec("100"), 0},
        {"account limit above the plan", "1", 9000, true, dec("1"), dec("50"), dec("1"), 0},
        {"lot step 0.01", "0.01", 2000, true, dec("1"), dec("20"), dec("0.01"), 2},
    };
    auto plans = std::make_shared<SymbolEnvironment>();
    plans->setRiskPlans(std::make_shared<FixedRiskSource>(dec("1"), dec("50")));
    for (const Case& c : cases) {
        auto symbol =
            test::SymbolBuilder().id(SymbolID(1, 1, false, 1)).tickSize(0.01, 2).environment(plans).shared();
        symbol->setLotSize(dec("100"));
        symbol->setLotStep(dec(c.lotStep));
        Account account;
        account.accountID = 7;
        account.maxOrderAmount = c.maxOrderAmount;
        QuantityControl control;
        control.updateLimits(symbol.get(), &account, c.lots);
        EXPECT_EQ(control.minValue(), c.min) << c.name;
        EXPECT_EQ(control.maxValue, c.max) << c.name;
        EXPECT_EQ(control.step, c.step) << c.name;
        EXPECT_EQ(control.numberFormatter.maximumFractionDigits, c.digits) << c.name;
    }

    QuantityControl untouched;
    // Read from the control instead of written as a number, so the check holds whatever the
    // default maximum is.
    const Decimal before = untouched.maxValue;
    Account account;
    untouched.updateLimits(nullptr, &account, true);
    EXPECT_EQ(untouched.maxValue, before) << "no instrument changes nothing";
    EXPECT_EQ(untouched.step, Decimal::one());
}

TEST_F(TradingControlsTest, QuantityStepsReachTheLimitsAndStopSilentlyThere) {
    struct Case {
        const char* name;
        const char* start;
        int step; // +1 up, -1 down
        std::vector<Decimal> reported;
        const char* shown;
    };
    // Limits 1 to 20, step 1.
    const Case cases[] = {
        {"up onto the maximum", "19", 1, {dec("20")}, "20"},
        {"up at the maximum tells nobody", "20", 1, {}, "20"},
        {"down onto the minimum", "2", -1, {dec("1")}, "1"},
        {"down at the minimum tells nobody", "1", -1, {}, "1"},
        {"down from the maximum", "20", -1, {dec("19")}, "19"},
    };
    for (const Case& c : cases) {
        values.clear();
        auto control = watched<QuantityControl>();
        control->maxValue = dec("20");
        control->setMinValue(dec("1"));
        control->setValue(dec(c.start));
        // An error is put up by hand so that a step blocked at a limit can be seen to clear it.
        // Without this the last check of the loop would pass for a step that did nothing at all.
        control->showError("shown");
        c.step > 0 ? control->increment() : control->decrement();
        EXPECT_EQ(values, c.reported) << c.name;
        EXPECT_EQ(text(*control).toStdString(), c.shown) << c.name;
        EXPECT_FALSE(control->errorText) << c.name << ": the error is cleared either way";
    }
}

// The tick is chosen by the price itself. From 9.99 the first step adds 0.01 and lands on 10,
// where the second adds 0.05 and gives 10.05. At 0.01 a step down reports the unchanged 0.01,
// whereas an offset stopped at 1 reports nothing. Offsets count whole ticks, hence their step of
// one and no decimals.
TEST_F(TradingControlsTest, PriceFieldsStepAndCheckByTheirTickGroup) {
    // 0.01 below 10, 0.05 from 10 on.
    const auto banded = test::SymbolBuilder()
                            .id(SymbolID(2, 1, false, 2))
                            .tickSize(0.01, 2)
                            .tickBands({VariableTickGroup(0, 0.01, 0.01), VariableTickGroup(10, 0.05, 0.05)})
                            .shared();
    struct Case {
        const char* name;
        PriceControlType type;
        bool negativeTicks;
        const char* start;
        int steps; // up when positive, down when negative
        std::vector<Decimal> reported;
        const char* shown;
    };
    const Case cases[] = {
        {"ticks without negatives stop at 1", PriceControlType::offset, false, "1", -1, {}, "1"},
        {"ticks with negatives go on", PriceControlType::offset, true, "1", -2, {dec("0"), dec("-1")}, "-1"},
        {"a price steps across the groups",
         PriceControlType::price,
         false,
         "9.99",
         2,
         {dec("10"), dec("10.05")},
         "10.05"},
        {"down from the smallest tick stays",
         PriceControlType::price,
         false,
         "0.01",
         -1,
         {dec("0.01")},
         "0.01"},
    };
    for (const Case& c : cases) {
        values.clear();
        auto control = std::make_unique<PriceControl>();
        control->priceControlType = c.type;
        control->configure(banded, c.negativeTicks, false);
        control->setValue(dec(c.start));
        // Attached after the start value is set, so the list holds only what the steps report.
        watch(*control);
        for (int i = 0; i < std::abs(c.steps); ++i) {
            c.steps > 0 ? control->increment() : control->decrement();
        }
        EXPECT_EQ(values, c.reported) << c.name;
        EXPECT_EQ(text(*control).toStdString(), c.shown) << c.name;
        if (c.type == PriceControlType::offset) {
            EXPECT_EQ(control->step, Decimal::one()) << c.name;
            EXPECT_EQ(control->numberFormatter.maximumFractionDigits, 0) << c.name;
        }
    }

    auto price = watched<PriceControl>();
    price->configure(banded, false, false);
    // 10.03 lies in the upper group and is 200.6 ticks of 0.05, so it is refused. 9.03 is 903
    // ticks of 0.01; checking it clears the earlier error and leaves the step at the lower group's
    // tick.
    price->checkText("10.03");
    ASSERT_TRUE(price->errorText);
    EXPECT_EQ(price->errorText->toStdString(), "The value must be a multiple of 0.05");
    price->checkText("9.03");
    EXPECT_FALSE(price->errorText) << "below 10 the tick is 0.01";
    EXPECT_EQ(price->step, dec("0.01"));
}

TEST_F(TradingControlsTest, AnUncheckedStopLossIgnoresSteps) {
    const auto symbol = test::SymbolBuilder().id(SymbolID(3, 1, false, 3)).tickSize(0.01, 2).shared();
    auto control = std::make_unique<SLControl>();
    control->configure(symbol, false, false);
    control->setValue(dec("5"));
    watch(*control);
    // The error tells an ignored step from one that ran and was stopped: a quantity step at its
    // limit clears the error, while here it has to stay.
    control->showError("kept");
    control->increment();
    control->decrement();
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(control->value, dec("5"));
    EXPECT_TRUE(control->errorText) << "not even the error is cleared";
}

// Centring a text 40 high in a rectangle 10 high would start it 15 above the rectangle's top, so
// the top edge is kept and the text runs out below. A text that fits is centred: with a height of
// 16 in 60 it would start at 22. Its returned rectangle keeps the full width of 100 even though
// the text is aligned right.
TEST(AttributedTextTest, ATallTextStartsAtTheTopOfItsRectangle) {
    test::testApplication();
    QImage canvas(200, 100, QImage::Format_ARGB32);
    // Declared after the image so that it is destroyed first; a painter must not outlive the
    // device it paints on.
    QPainter painter(&canvas);
    QFont big = QApplication::font();
    big.setPixelSize(40);
    const auto tall = makeAttributedString("Tall", Qt::black, big);
    const QRectF small(10, 20, 100, 10);
    const QRectF drawn = drawVerticallyCentered(painter, tall, small);
    EXPECT_DOUBLE_EQ(drawn.top(), 20);
    EXPECT_GT(drawn.height(), small.height());
    const auto shortText = makeAttributedStringAligned("x", Qt::black, std::nullopt, Qt::AlignRight);
    const QRectF roomy(0, 0, 100, 60);
    const QRectF centred = drawVerticallyCentered(painter, shortText, roomy);
    EXPECT_DOUBLE_EQ(centred.top(), (60 - shortText.size().height()) * 0.5);
    EXPECT_DOUBLE_EQ(centred.width(), 100);
    EXPECT_TRUE(shortText.truncatesTail);
}

} // namespace
} // namespace quantelo
