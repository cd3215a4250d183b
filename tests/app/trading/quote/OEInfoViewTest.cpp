/*
 * Drives the quote block with hand-made symbols and no session, then reads back its texts,
 * colours, visibility and requests. The fixture's settings, delay and snapshot store reach the
 * block through the services it is built with, so a test sets them up first. Snapshot requests go
 * through a real store whose sending function only records the symbol. That store works on the
 * trade queue, so a test must wait for the queue before it counts requests.
 */
#include "trading/quote/OEInfoView.h"
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "cache/SnapshotBox.h"
#include "cache/SubscriptionKey.h"
#include "controls/buttons/QLButton.h"
#include "controls/views/ColoredView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SubscribeResponse.h"
#include "platform/BundleResources.h"
#include "settings/Settings.h"
#include "support/ManualMainQueue.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "support/TradeQueue.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/quote/CenterInfoView.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace quantelo {
namespace {

// The quote block over a forex pair (tick 0.00001) and an equity (0.01), one
// account without a spread plan.
class OEInfoViewTest : public ::testing::Test {
protected:
    // The theme is fixed to dark both in the colour manager and in the reader, so colours and
    // saved pictures do not depend on the machine's own theme.
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        ColorManager::applyTheme(ColorTheme::dark);
        installColorThemeReader([] { return ColorTheme::dark; });
        account.accountID = 7;
        settings = Settings::makeForTesting();
    }

    // A price of NaN stands for a missing side. All symbols share one id unless another is passed,
    // so a store prepared for that id serves any of them.
    static std::shared_ptr<SymbolInfo> symbolOf(KXInstrumentType type, double tick, int precision, double bid,
                                                double ask, SymbolID id = SymbolID(1, 1001, false, 1)) {
        Quote quote;
        quote.setRealBid(bid);
        quote.setRealAsk(ask);
        return test::SymbolBuilder()
            .id(id)
            .name("PAIR")
            .instrumentType(type)
            .tickSize(tick, precision)
            .quote(quote)
            .shared();
    }

    OEInfoView::Services services() {
        OEInfoView::Services given;
        given.settings = settings;
        given.snapshots = [this] { return snapshots; };
        // Copied here, so a later change of the member does not reach a block already built; tests
        // set delay before calling this. The snapshot store above is read afresh on each call
        // instead.
        const std::int64_t shownDelay = delay;
        given.quoteDelay = [shownDelay](const SymbolID&) { return shownDelay; };
        given.showSnapshot = [this](const SnapshotResult&) { ++shown; };
        return given;
    }

    // A negative start means no larger digits and gives an empty string. For "1.23456" with start
    // 4 and length 2 it gives "45".
    static std::string emphasised(const QuoteText& text) {
        return text.emphasisStart < 0 ? std::string()
                                      : text.text.mid(text.emphasisStart, text.emphasisLength).toStdString();
    }

    // The pictures are kept for people to look at and are compared with nothing; the test fails
    // only if the drawing comes out empty.
    static void save(QWidget& view, const char* name) {
        view.resize(260, view.sizeHint().height());
        const QImage picture = view.grab().toImage();
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((test::artefactFolder("trading") / name).string()));
    }

    Account account;
    std::shared_ptr<Settings> settings;
    // Null until a test makes a store, and the block must cope with that by hiding the snapshot
    // strip.
    std::shared_ptr<SnapshotBox> snapshots;
    std::int64_t delay = 0;
    int shown = 0;
};

TEST_F(OEInfoViewTest, TopRowShowsBidSpreadAndAsk) {
    const double nan = std::nan("");
    // Kept in a variable because the cases below hold pointers into its text, which must stay
    // alive through the loop.
    const std::string nothing = localized("nothing");
    struct Case {
        const char* name;
        KXInstrumentType type;
        double tick;
        int precision;
        double bid;
        double ask;
        bool reversed;
        const char* bidText;
        const char* bidEmphasis;
        const char* spread;
        const char* askText;
        const char* askEmphasis;
        const char* picture;
    };
    // The spread is counted in ticks: 1.23467 less 1.23456 is 0.00011, or 11 ticks of 0.00001, and
    // 101.30 less 101.25 is 5 ticks of 0.01. Forex enlarges the two digits before the last,
    // equities none. The precision pads 101.3 to "101.30". Without a bid there is no spread
    // either, but the ask is still shown.
    const Case cases[] = {
        {"forex", KXInstrumentType::forex, 0.00001, 5, 1.23456, 1.23467, false, "1.23456", "45", "11",
         "1.23467", "46", "quote-block-forex.png"},
        {"equity", KXInstrumentType::equities, 0.01, 2, 101.25, 101.3, false, "101.25", "", "5", "101.30", "",
         "quote-block-equity.png"},
        {"missing bid", KXInstrumentType::forex, 0.00001, 5, nan, 1.23467, false, nothing.c_str(), "",
         nothing.c_str(), "1.23467", "46", "quote-block-missing-bid.png"},
        {"reversed colours", KXInstrumentType::equities, 0.01, 2, 101.25, 101.3, true, "101.25", "", "5",
         "101.30", "", nullptr},
    };
    const Colors& colors = Colors::shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Changed before the block is built, in the settings object that the services share with
        // it.
        settings->reversButtonsOrders = c.reversed;
        OEInfoView block(services());
        block.applyColors();
        const auto symbol = symbolOf(c.type, c.tick, c.precision, c.bid, c.ask);
        block.showInstrument(*symbol, account);
        EXPECT_EQ(block.bidText().text.toStdString(), c.bidText);
        EXPECT_EQ(emphasised(block.bidText()), c.bidEmphasis);
        EXPECT_EQ(block.askText().text.toStdString(), c.askText);
        EXPECT_EQ(emphasised(block.askText()), c.askEmphasis);
        EXPECT_EQ(block.spreadText().text.toStdString(), c.spread);
        // The price must also be readable as the accessible description, not only as the text the
        // view draws.
        EXPECT_EQ(block.leftTop->accessibleDescription().toStdString(), c.bidText);
        // Reversing swaps the two colours but not the sides: the bid text stays on the bid and
        // only its colour becomes that of the ask.
        EXPECT_EQ(block.bidText().color, c.reversed ? colors.askTextColor() : colors.bidTextColor());
        EXPECT_EQ(block.askText().color, c.reversed ? colors.bidTextColor() : colors.askTextColor());
        // A spread that is a number takes the text field colour; the placeholder for a missing bid
        // takes the notification colour.
        EXPECT_EQ(block.spreadText().color,
                  std::isnan(c.bid) ? colors.notificationViewTextColor() : colors.textFieldTextColor());
        EXPECT_EQ(block.lastSymbolID, symbol->symbolID());
        EXPECT_FALSE(block.snapshotView->isVisibleTo(&block)) << "no snapshot store";
        if (c.picture) {
            save(block, c.picture);
        }
    }
    // The larger digits are 15 points, the rest 13.
    const QuoteText forex = makeQuoteAttributedString(QStringLiteral("1.23456"), Qt::red, true);
    EXPECT_NE(forex.font.pixelSize(), forex.emphasisFont.pixelSize());
    // In "1.2" the two characters before the last are "1.", which is no pair of digits to enlarge.
    EXPECT_EQ(emphasised(makeQuoteAttributedString(QStringLiteral("1.2"), Qt::red, true)), "") << "too short";
}

TEST_F(OEInfoViewTest, BottomRowFoldsAndStartsFolded) {
    OEInfoView block(services());
    // The block is not shown in this test, so isVisible would be false either way. isHidden tells
    // whether the row itself was folded.
    EXPECT_TRUE(block.secondaryContainer->isHidden());
    EXPECT_EQ(block.leftBottom->text(), "-");
    block.hideButton->click();
    EXPECT_FALSE(block.secondaryContainer->isHidden());
    // The click above opened the row and this call closes it, so the action is a toggle and the
    // button leads to the same fold.
    block.hideBottomContainerAction();
    EXPECT_TRUE(block.secondaryContainer->isHidden());
    EXPECT_TRUE(block.mainStackView->isBordered());
    EXPECT_EQ(block.dswView->layout()->count(), 0) << "the data-source slot stays empty";
}

TEST_F(OEInfoViewTest, SnapshotStripFollowsTheStoreAndItsLimit) {
    // Put in place before the store and blocks exist, so that work they post to the main queue
    // waits for the drain at the end.
    test::ScopedManualMainQueue main;
    auto cache = std::make_shared<DataCache>();
    const auto symbol = symbolOf(KXInstrumentType::equities, 0.01, 2, 101.25, 101.3);
    auto symbols = std::make_shared<DataCache::SymbolDictionary>();
    symbols->setValue(symbol, symbol->symbolID());
    cache->symbolsDictionary.set(symbols);
    auto response = std::make_shared<SubscribeResponse>();
    // The badge does not follow this value: it stays 15 for all cases, and the one whose service
    // reports a delay of 0 shows no badge.
    response->quoteDelay = 15;
    SubscribeResponseGroup group;
    // Together with the level 1 type, this is what puts the symbol in snapshot mode. The answer is
    // stored under the same symbol and type, or the store would not find it.
    group.enableSnapshot = true;
    group.subscriptionType = KXSubscriptionType::quoteLevel1;
    response->group.push_back(group);
    SubscriptionKey key;
    key.symbolID = symbol->symbolID();
    key.subscriptionType = static_cast<std::int32_t>(KXSubscriptionType::quoteLevel1);
    cache->subscribeResponceDictionary.setValue(response, key);
    std::vector<SymbolID> requested;
    // Sending is replaced by a note of the symbol, so no answer comes back. The store's work goes
    // to the trade queue, and the last callback does nothing.
    snapshots = std::make_shared<SnapshotBox>(
        cache, [&requested](std::int32_t, const SymbolID& id) { requested.push_back(id); },
        [](std::function<void()> work) { test::storeTradeQueue()->async(std::move(work)); },
        [](const std::string&, bool) {});
    const auto setLeft = [this](const char* left) {
        // Runs on the store's own queue and waits for it, so the new count is in force before a
        // block is built. It reaches whichever store the fixture holds at that time.
        test::storeTradeQueue()->sync(
            [this, left] { snapshots->applyProperty(SnapshotBox::kAvailableNumberProperty, left); });
    };

    struct Case {
        const char* name;
        std::int64_t delay;
        const char* left;
        bool badge;
        bool enabled;
        const char* tooltip;
        const char* picture;
    };
    // The badge depends on the delay and the button on the requests left. The last case keeps the
    // two apart: with 15 and "0" the badge stays while the button is refused.
    const Case cases[] = {
        {"delayed, requests left", 15, "3", true, true, "snapshot.btn.tooltipRealTime",
         "quote-block-snapshot.png"},
        {"not delayed", 0, "3", false, true, "snapshot.btn.tooltipRealTime", nullptr},
        {"limit reached", 15, "0", true, false, "snapshot.btn.tooltipMaxReached", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Must come before services(), which copies the value.
        delay = c.delay;
        setLeft(c.left);
        OEInfoView block(services());
        block.applyColors();
        block.showInstrument(*symbol, account);
        EXPECT_TRUE(block.snapshotView->isVisibleTo(&block));
        EXPECT_EQ(block.delayedBtn->isVisibleTo(&block), c.badge);
        EXPECT_FALSE(block.delayedBtn->isEnabled());
        // Spent, the button is drawn disabled but takes a click that says why.
        EXPECT_EQ(!block.snapshotBtn->cannotActReason().has_value(), c.enabled);
        // Compared through the string table, so rewording a text does not break the test but
        // choosing the wrong key does.
        EXPECT_EQ(block.snapshotBtn->toolTip().toStdString(), localized(c.tooltip));
        requested.clear();
        block.requestSnapshot();
        // An empty job that waits its turn: the request queued before it has then run, and the
        // count below is final.
        test::storeTradeQueue()->sync([] {});
        EXPECT_EQ(requested.size(), c.enabled ? 1u : 0u) << "no request past the limit";
        if (c.picture) {
            save(block, c.picture);
        }
    }

    // Before any instrument the button asks nothing.
    setLeft("3");
    OEInfoView fresh(services());
    requested.clear();
    fresh.requestSnapshot();
    test::storeTradeQueue()->sync([] {});
    EXPECT_TRUE(requested.empty());

    // A double click asks once: its second press makes no click.
    OEInfoView shown(services());
    shown.showInstrument(*symbol, account);
    // Shown before the button is measured, so that the layout has given it its size and the point
    // below falls in its middle.
    shown.show();
    const QPointF at(shown.snapshotBtn->width() / 2.0, shown.snapshotBtn->height() / 2.0);
    // Qt sends the second press of a double click as MouseButtonDblClick, and a plain QPushButton
    // takes that for another press. The full sequence would then make two clicks and two requests.
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                    QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, shown.snapshotBtn->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(shown.snapshotBtn, &event);
    }
    test::storeTradeQueue()->sync([] {});
    EXPECT_EQ(requested.size(), 1u);

    // A data reset makes a new store: the block asks the one of now.
    std::vector<SymbolID> renewed;
    // The existing block is kept on purpose: it must fetch the store again at each request. Had it
    // held on to the first one, the symbol would land in requested and not in renewed.
    snapshots = std::make_shared<SnapshotBox>(
        cache, [&renewed](std::int32_t, const SymbolID& id) { renewed.push_back(id); },
        [](std::function<void()> work) { test::storeTradeQueue()->async(std::move(work)); },
        [](const std::string&, bool) {});
    // A new store needs its own count before it can be asked.
    setLeft("2");
    requested.clear();
    shown.requestSnapshot();
    test::storeTradeQueue()->sync([] {});
    EXPECT_TRUE(requested.empty());
    EXPECT_EQ(renewed.size(), 1u);
    main->drain();
}

TEST_F(OEInfoViewTest, CenterInfoLineMeetsInTheMiddle) {
    CenterInfoView line;
    EXPECT_EQ(line.size(), QSize(100, 18));
    // The left text is pushed right and the right text left, so they meet at the centre. The mask
    // drops the vertical part of the alignment, which would spoil the comparison.
    EXPECT_EQ(line.leftLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(line.rightLabel->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_GT(line.leftLabel->font().pixelSize(), line.rightLabel->font().pixelSize());
}

} // namespace
} // namespace quantelo
