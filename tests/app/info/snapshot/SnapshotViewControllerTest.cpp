// The market snapshot window over a snapshot store with a recording sender:
// the get-snapshot button by the count left, the limit notice, the values and
// their colours, answers (last one wins, late ones dropped), the title, the
// appearance, closing, and pictures in both themes.

#include "info/snapshot/SnapshotViewController.h"

#include "cache/DataCache.h"
#include "cache/SnapshotBox.h"
#include "controls/buttons/QLButton.h"
#include "foundation/dates/FormatType.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "messages/PriceMessages.h"
#include "messages/ReplyMessages.h"
#include "platform/BundleResources.h"
#include "settings/Settings.h"
#include "support/ManualMainQueue.h"
#include "support/PaintedColours.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/TradeQueue.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// Second part of the test symbol's SymbolID, after the 1. The symbol goes into the cache's
// dictionary under this same ID.
constexpr std::int64_t kTradable = 1002;

// Press, release, the double click's second press and release, as the
// window system sends them.
void doubleClick(QWidget& button) {
    // The centre of the button, so that the hit does not depend on its size or on rounded corners.
    const QPointF at(button.width() / 2.0, button.height() / 2.0);
    const QPointF global = button.mapToGlobal(at);
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        // The last button argument is the state after the event: a release reports no button held,
        // the presses and the double click report the left one.
        QMouseEvent event(type, at, global, Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&button, &event);
    }
}

// Sent straight to the widget rather than through the focus, so the test does not depend on the
// window being active. sendEvent returns once the key has been handled.
void pressEscape(QWidget& widget) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&widget, &press);
}

// Fixture with a real SnapshotBox over a cache of one symbol. The sender records request ids, the
// box's work runs on the trade queue, and main thread work waits in main_ until a test drains it.
// Tests therefore have to step the flow themselves: trade queue first, then main queue, then the
// checks.
class SnapshotViewControllerTest : public ::testing::Test {
protected:
    // The application comes first because widgets need one. The theme is set in both ColorManager
    // and the settings, as the tests below change and read the two separately.
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        ColorManager::applyTheme(ColorTheme::dark);
        // Priced by the bid, as forex is: the snapshot's high, low and close
        // reach it all the same.
        auto instrument = std::make_shared<Instrument>();
        instrument->barType = QuoteBarType::bid;
        // Four decimals with a tick of 0.0001, so that quotes such as 1.2701 and 1.2704 are told
        // apart in the drawn text.
        symbol_ = test::SymbolBuilder()
                      .id(SymbolID(1, kTradable))
                      .instrument(instrument)
                      .name("GBP/USD")
                      .instrumentType(KXInstrumentType::equities)
                      .tickSize(0.0001, 4)
                      .shared();
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(symbol_, symbol_->symbolID());
        cache_->symbolsDictionary.set(symbols);
        // The four functions stand in for the session: the first records what would be sent, the
        // second hands work to the trade queue, the third discards its text. sent_ may be filled
        // from the queue, so read it after settle() or another sync.
        box_ = std::make_shared<SnapshotBox>(
            cache_, [this](std::int32_t requestID, const SymbolID&) { sent_.push_back(requestID); },
            [](std::function<void()> work) { test::storeTradeQueue()->async(std::move(work)); },
            [](const std::string&, bool) {}, context_.notifications);
        // A function, not a pointer: the store is looked up when asked for, and a test can take it
        // away by assigning an empty function.
        context_.snapshots.store = [this] { return box_; };
        settings_->setDefaultColorTheme(ColorTheme::dark);
        context_.settings = settings_;
    }
    // Queued trade work may post to the main queue, so the trade queue is emptied before the main
    // one is drained. Deferred deletions come after that, as no event loop runs here to carry them
    // out. The theme is process-wide and would otherwise leak into other tests.
    void TearDown() override {
        test::storeTradeQueue()->sync([] {});
        main_->drain();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ColorManager::applyTheme(ColorTheme::light);
    }

    // The requests left, as the quote logon tells them.
    void setLeft(const char* left) {
        // sync waits for the lambda, so capturing the raw pointer is fine. The drain afterwards
        // brings the change to a panel that is already showing.
        test::storeTradeQueue()->sync(
            [this, left] { box_->applyProperty(SnapshotBox::kAvailableNumberProperty, left); });
        main_->drain();
    }

    // Only bid, ask, last and previous close vary. High, low, volume and date are fixed, and the
    // tests for the high and for the window title rely on those fixed values.
    SnapshotQuote quote(double bid, double ask, double last, double previousClose) const {
        SnapshotQuote made;
        made.symbol = symbol_;
        made.realBid = bid;
        made.realAsk = ask;
        made.lastPrice = last;
        made.prevCloseTrade = previousClose;
        made.bidSize = 3;
        made.askSize = 4;
        made.lastSize = 2;
        made.highTrade = 1.2750;
        made.lowTrade = 1.2600;
        made.volumeTotal = 12345;
        made.date = dateFromMilliseconds(1'700'000'000'000);
        return made;
    }

    // The answer to a sent request, delivered as the session does.
    void answer(std::int32_t requestID, double bid, double ask) {
        // The message names no symbol: the request id ties it to the question. Its time is 100
        // seconds after that of quote(), and its last price equals its bid.
        SnapshotMessage message;
        message.requestID = requestID;
        message.realBid = bid;
        message.realAsk = ask;
        message.lastPrice = bid;
        message.date = dateFromMilliseconds(1'700'000'100'000);
        test::storeTradeQueue()->sync([this, message] { box_->applySnapshot(message); });
        // Applying the message may queue further work. This second pass waits for it, so that the
        // drain below finds what it posted to the main queue.
        test::storeTradeQueue()->sync([] {});
        main_->drain();
    }

    // snapshotInfo is set before show(), so the panel opens with a quote to draw. The caller owns
    // this panel and it is its own window; tests about closing use openSnapshotWindow instead.
    std::unique_ptr<SnapshotViewController> shownPanel(const SnapshotQuote& shown) {
        auto panel = std::make_unique<SnapshotViewController>(context_);
        panel->snapshotInfo = shown;
        panel->show();
        return panel;
    }

    void settle() {
        test::storeTradeQueue()->sync([] {});
        main_->drain();
    }

    static std::string text(const QLabel* label) { return label->text().toStdString(); }
    // QLabel draws plain text in the WindowText role, so the palette tells the colour without
    // painting.
    static QColor colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }

    // Declared first, hence destroyed last: the main queue outlives the store, the settings and
    // the cache below.
    test::ScopedManualMainQueue main_;
    PanelContext context_;
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
    std::shared_ptr<SymbolInfo> symbol_;
    std::shared_ptr<SnapshotBox> box_;
    std::shared_ptr<Settings> settings_ = Settings::makeForTesting();
    // Request ids in the order sent. Tests clear it just before the step whose requests they
    // count.
    std::vector<std::int32_t> sent_;
};

TEST_F(SnapshotViewControllerTest, TheButtonFollowsTheRequestsLeft) {
    const std::string getSnapshot = localized("snapshot.btn.title.getSnapshot");
    // left is the property's text as stored. "-1" gives an enabled button without a count, "0"
    // disables it and sends nothing, "5" shows " (5)" and sends one request.
    const struct {
        const char* left;
        bool enabled;
        std::string title;
        const char* tooltip;
        std::size_t sent;
    } cases[] = {
        {"-1", true, getSnapshot, "snapshot.btn.tooltipRefresh", 1},
        {"0", false, getSnapshot + " (0)", "snapshot.btn.tooltipMaxReached", 0},
        {"5", true, getSnapshot + " (5)", "snapshot.btn.tooltipRealTime", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.left);
        // Set before the panel exists, so this checks the state on opening. The limit notice test
        // below covers a change while the panel shows.
        setLeft(c.left);
        auto panel = shownPanel(quote(1.2701, 1.2704, 1.2702, 1.2700));
        EXPECT_EQ(panel->snapshotBtn->isEnabled(), c.enabled);
        EXPECT_EQ(panel->snapshotBtn->text().toStdString(), c.title);
        EXPECT_EQ(panel->snapshotBtn->toolTip().toStdString(), localized(c.tooltip));
        // The raw count is kept even for "-1", where the title leaves it out.
        EXPECT_EQ(panel->snapshotBtn->property("accessibilityValue").toString().toStdString(), c.left);
        sent_.clear();
        // Called past a disabled button all the same.
        panel->snapshotClick();
        settle();
        EXPECT_EQ(sent_.size(), c.sent);
    }

    // No store: nothing to ask, as with none left.
    context_.snapshots.store = {};
    // box_ still holds the 5 of the last case, so the disabled button can come from nothing but
    // the absent store.
    auto panel = shownPanel(quote(1.2701, 1.2704, 1.2702, 1.2700));
    EXPECT_FALSE(panel->snapshotBtn->isEnabled());
    sent_.clear();
    panel->snapshotClick();
    settle();
    EXPECT_TRUE(sent_.empty());
}

TEST_F(SnapshotViewControllerTest, ALimitNoticeRedrawsTheStoredSnapshotAndAsksNothing) {
    setLeft("5");
    auto panel = shownPanel(quote(1.2701, 1.2704, 1.2702, 1.2700));
    const std::string bid = text(panel->bidPriceTf);
    // A marker: without it the unchanged bid would match even if the notice redrew nothing.
    panel->bidPriceTf->setText(QStringLiteral("stale"));
    sent_.clear();
    setLeft("4");
    EXPECT_EQ(text(panel->bidPriceTf), bid);
    EXPECT_EQ(panel->snapshotBtn->text().toStdString(), localized("snapshot.btn.title.getSnapshot") + " (4)");
    EXPECT_TRUE(sent_.empty());
}

TEST_F(SnapshotViewControllerTest, ValuesAndTheirColours) {
    setLeft("5");
    const Colors& colors = Colors::shared();
    const QColor white(Qt::white);
    // The change's colour follows the last price against the previous close: 1.2710 over 1.2700 is
    // up, 1.2690 is down, equal prices are grey.
    const struct {
        const char* name;
        double last;
        double previousClose;
        QColor change;
    } cases[] = {
        {"unchanged", 1.2700, 1.2700, colors.lightGrayColor1()},
        {"up", 1.2710, 1.2700, colors.snapshotPositiveTextColor()},
        {"down", 1.2690, 1.2700, colors.snapshotNegativeTextColor()},
    };
    // One panel serves all the cases, so each quote has to replace the colours left by the one
    // before.
    auto panel = shownPanel(quote(1.2701, 1.2704, 1.2700, 1.2700));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        panel->showSnapshot(quote(1.2701, 1.2704, c.last, c.previousClose));
        EXPECT_EQ(colour(panel->changeValueTf), c.change);
        EXPECT_EQ(colour(panel->changePercentValueTf), c.change);
        EXPECT_EQ(colour(panel->bidPriceTf), colors.snapshotBidTextColor());
        EXPECT_EQ(colour(panel->askPriceTf), colors.snapshotAskTextColor());
        for (const QLabel* label :
             {panel->lastPriceTf, panel->lastSizeTf, panel->bidSizeTf, panel->askSizeTf,
              panel->todayHighValueTf, panel->todayLowValueTf, panel->todayVolumeValueTf}) {
            EXPECT_EQ(colour(label), white) << label->objectName().toStdString();
        }
    }
    EXPECT_NE(text(panel->bidPriceTf).find("1.2701"), std::string::npos) << text(panel->bidPriceTf);
    EXPECT_NE(text(panel->askPriceTf).find("1.2704"), std::string::npos) << text(panel->askPriceTf);
    // "1.275" is found in both "1.275" and "1.2750", so trailing zeros are left open.
    EXPECT_NE(text(panel->todayHighValueTf).find("1.275"), std::string::npos)
        << text(panel->todayHighValueTf);
    EXPECT_FALSE(text(panel->todayVolumeValueTf).empty());

    // A high that is no number: the no-value text in white.
    SnapshotQuote noHigh = quote(1.2701, 1.2704, 1.2702, 1.2700);
    noHigh.highTrade = std::nan("");
    panel->showSnapshot(noHigh);
    EXPECT_EQ(text(panel->todayHighValueTf), localized("nothing"));
    EXPECT_EQ(colour(panel->todayHighValueTf), white);

    // A quote without instrument changes nothing.
    const std::string before = text(panel->bidPriceTf);
    // 9 appears in none of the prices drawn so far, so drawing this quote would change the bid's
    // text.
    SnapshotQuote orphan = quote(9, 9, 9, 9);
    orphan.symbol = nullptr;
    panel->showSnapshot(orphan);
    panel->showSnapshot(std::nullopt);
    EXPECT_EQ(text(panel->bidPriceTf), before);
    // Neither the quote without a symbol nor the empty one may replace the stored quote, which a
    // later redraw still needs.
    ASSERT_TRUE(panel->snapshotInfo);
    EXPECT_EQ(panel->snapshotInfo->symbol, symbol_);
}

TEST_F(SnapshotViewControllerTest, AnswersComeOnTheMainThreadAndTheLastWins) {
    setLeft("5");
    auto panel = shownPanel(quote(1.2701, 1.2704, 1.2702, 1.2700));
    sent_.clear();
    // Separate click() calls count as separate requests; compare the double click at the end of
    // this test.
    panel->snapshotBtn->click();
    panel->snapshotBtn->click();
    settle();
    ASSERT_EQ(sent_.size(), 2u) << "two clicks, two requests";
    EXPECT_TRUE(panel->snapshotBtn->isEnabled()) << "no busy state while waiting";
    // The answers come the other way round: the one arriving last is shown.
    answer(sent_[1], 1.3001, 1.3004);
    answer(sent_[0], 1.3101, 1.3104);
    EXPECT_NE(text(panel->bidPriceTf).find("1.3101"), std::string::npos) << text(panel->bidPriceTf);
    ASSERT_TRUE(panel->snapshotInfo);
    // Compared exactly: the message's bid has to reach the stored quote without rounding.
    EXPECT_EQ(panel->snapshotInfo->realBid, 1.3101);
    // A refusal has no quote: nothing changes.
    sent_.clear();
    panel->snapshotClick();
    settle();
    ASSERT_EQ(sent_.size(), 1u);
    // The refusal carries the id of the request just sent, so it reaches a question that is really
    // waiting.
    RejectMessage reject;
    reject.requestId = sent_[0];
    reject.comment = "refused";
    test::storeTradeQueue()->sync([this, reject] { box_->applyReject(reject); });
    settle();
    EXPECT_NE(text(panel->bidPriceTf).find("1.3101"), std::string::npos);

    // A double click asks once.
    sent_.clear();
    doubleClick(*panel->snapshotBtn);
    settle();
    EXPECT_EQ(sent_.size(), 1u);
}

TEST_F(SnapshotViewControllerTest, TheWindowTitleAndAppearance) {
    setLeft("5");
    const Colors& colors = Colors::shared();
    for (const ColorTheme theme : {ColorTheme::dark, ColorTheme::light}) {
        // The settings alone change here, without applyTheme, and appearance() has to follow them.
        settings_->setDefaultColorTheme(theme);
        SnapshotViewController* panel =
            openSnapshotWindow(context_, quote(1.2701, 1.2704, 1.2702, 1.2700), nullptr);
        // QPointer turns null when the window is deleted, which the end of the loop checks.
        QPointer<QWidget> window = panel->window();
        ASSERT_NE(window.data(), panel);
        EXPECT_EQ(panel->appearance(), theme == ColorTheme::dark ? SnapshotViewController::Appearance::dark
                                                                 : SnapshotViewController::Appearance::light);
        EXPECT_EQ(window->objectName().toStdString(), "panel.newOrderEntry.snapshot.title_windowID");
        // Built with the same formatter, locale and time zone as expected of the title, since a
        // literal time would hold in one zone only.
        const std::string time = FormatType::stringFromDate(
            dateFromMilliseconds(1'700'000'000'000), FormatType::DateFormat::HHmmss, std::nullopt,
            FormatType::Style::none, FormatType::Style::none, FormatType::currentLocale(),
            FormatType::globalTimeZone());
        EXPECT_EQ(window->windowTitle().toStdString(), localized("snapshot.title") + " " + time);
        // The window system's title has no colours, so the coloured version is checked as
        // segments, and the label has to show exactly their rich text.
        const AttributedSegments title = panel->windowTitle(dateFromMilliseconds(1'700'000'000'000));
        ASSERT_EQ(title.ranges.size(), 2u);
        EXPECT_EQ(title.ranges[0].color, colors.lightGrayColor1());
        EXPECT_EQ(title.ranges[1].color, colors.snapshotBidTextColor());
        EXPECT_EQ(panel->titleTextField->text(), SnapshotViewController::richText(title));
        EXPECT_EQ(text(panel->changePercentTf), localized("snapshot.title.changePerc") + ":");
        EXPECT_EQ(text(panel->bidTf), localized("snapshot.title.bid"));
        EXPECT_EQ(panel->cancelBtn->text().toStdString(), localized("snapshot.btn.title.cancel"));
        EXPECT_FALSE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
        window->close();
        // close() leaves the deletion to a posted event; without this call it would still be
        // pending at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull()) << "the panel goes with its window";
    }
}

TEST_F(SnapshotViewControllerTest, ClosingTakesThePanelAndDropsALateAnswer) {
    setLeft("5");
    // The lambdas capture nothing, so they convert to plain function pointers.
    const struct {
        const char* name;
        void (*close)(SnapshotViewController&);
    } cases[] = {
        {"cancel button", [](SnapshotViewController& panel) { panel.cancelBtn->click(); }},
        {"escape", [](SnapshotViewController& panel) { pressEscape(panel); }},
        {"window's close", [](SnapshotViewController& panel) { panel.window()->close(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<SnapshotViewController> panel =
            openSnapshotWindow(context_, quote(1.2701, 1.2704, 1.2702, 1.2700), nullptr);
        sent_.clear();
        // The request goes out before the closing, so its answer is still due when the panel is
        // gone.
        panel->snapshotClick();
        settle();
        ASSERT_EQ(sent_.size(), 1u);
        c.close(*panel);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(panel.isNull());
        // A callback that still held the panel would now reach a deleted object.
        answer(sent_[0], 1.5, 1.6);
        // The notices, too, must not reach the deleted panel. Ending on 5 gives the next case the
        // count it starts from.
        setLeft("4");
        setLeft("5");
        const QWidgetList windows = QApplication::topLevelWidgets();
        EXPECT_TRUE(std::none_of(windows.begin(), windows.end(), [](QWidget* widget) {
            return widget->isVisible();
        })) << "nothing shows the late answer";
    }
}

// Every text of the window reads on its ground at 4.5:1 or better, and the
// Close button's title on its face, in both themes, opened in each and after
// a switch either way while it shows.
TEST_F(SnapshotViewControllerTest, EveryTextReadsInBothThemesAndAfterASwitch) {
    setLeft("4");
    const auto folder = test::artefactFolder("info");
    struct Case {
        const char* what;
        ColorTheme opened;
        std::optional<ColorTheme> switched;
    };
    const Case cases[] = {
        {"light", ColorTheme::light, std::nullopt},
        {"dark", ColorTheme::dark, std::nullopt},
        {"light-to-dark", ColorTheme::light, ColorTheme::dark},
        {"dark-to-light", ColorTheme::dark, ColorTheme::light},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ColorManager::applyTheme(test.opened);
        settings_->setDefaultColorTheme(test.opened);
        // The last price 1.2712 lies above the close of 1.2700, so the change is drawn in the
        // colour for a rise.
        QPointer<SnapshotViewController> panel =
            openSnapshotWindow(context_, quote(1.2701, 1.2704, 1.2712, 1.2700), nullptr);
        QWidget* window = panel->window();
        // Lets pending layout and painting run before pixels are read.
        QApplication::processEvents();
        if (test.switched) {
            // Settings first, so that they already hold the new theme when applyTheme runs.
            settings_->setDefaultColorTheme(*test.switched);
            ColorManager::applyTheme(*test.switched);
            QApplication::processEvents();
        }
        // Saved before the checks, so a failing case leaves its picture behind.
        const QImage picture = window->grab().toImage();
        picture.save(QString::fromStdString(
            (folder / ("snapshot-contrast-" + std::string(test.what) + ".png")).string()));
        const std::pair<const char*, QWidget*> texts[] = {
            {"Bid", panel->bidPriceTf},           {"Ask", panel->askPriceTf},
            {"Last", panel->lastPriceTf},         {"the change", panel->changeValueTf},
            {"the title", panel->titleTextField}, {"Bid's caption", panel->bidTf},
            {"Close", panel->cancelBtn},
        };
        for (const auto& [name, widget] : texts) {
            ASSERT_NE(widget, nullptr) << name;
            // All texts are measured in the one picture, each within its widget's own area.
            const test::PaintedColours colours =
                test::paintedColours(picture, test::areaInWindow(*widget, *window, 1));
            EXPECT_GE(colours.ratio(), 4.5) << name << ": " << QColor(colours.text).name().toStdString()
                                            << " on " << QColor(colours.background).name().toStdString();
        }
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    ColorManager::applyTheme(ColorTheme::light);
}

TEST_F(SnapshotViewControllerTest, PicturesInBothThemes) {
    // With 4 left the pictures show the button with its count.
    setLeft("4");
    const auto folder = test::artefactFolder("info");
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        ColorManager::applyTheme(theme);
        settings_->setDefaultColorTheme(theme);
        QPointer<SnapshotViewController> panel =
            openSnapshotWindow(context_, quote(1.2701, 1.2704, 1.2712, 1.2700), nullptr);
        QWidget* window = panel->window();
        QApplication::processEvents();
        const std::string name =
            std::string("snapshot-window") + (theme == ColorTheme::dark ? "-dark.png" : "-light.png");
        // The result of saving is checked here, so a folder that cannot be written fails the test.
        EXPECT_TRUE(window->grab().save(QString::fromStdString((folder / name).string())));
        window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
} // namespace quantelo
