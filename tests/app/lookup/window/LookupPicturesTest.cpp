// Pictures of the instrument lookup in its three modes and of the instrument
// selector with its type plate, delayed-quotes mark and hovered list button,
// offscreen with the bundle's palette and English texts (left in the "lookup"
// test artefacts).

#include "../LookupTestSupport.h"
#include "../tree/TreeTestSymbols.h"

#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/inputs/FilterView.h"
#include "controls/inputs/KXTextEdit.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/tree/FilteredExchange.h"
#include "lookup/tree/FilteredInstrumentGroup.h"
#include "lookup/tree/FilteredInstrumentType.h"
#include "lookup/tree/InstrumentAttributedTextCellView.h"
#include "lookup/window/InstrumentLookupViewController.h"
#include "tables/small/KXOutlineView.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEnterEvent>
#include <QImage>
#include <QLabel>
#include <QTreeView>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace quantelo {
namespace {

// Each test gets a new fixture object, so the cache and the id counter start afresh. Seven
// instruments on three exchanges make up the whole lookup, and the pictures and the row count
// depend on exactly this set.
class LookupPictures : public ::testing::Test {
protected:
    void SetUp() override {
        test::lookupApplication();
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        auto account = std::make_shared<Account>();
        account->accountID = 1;
        account->rules.visibilityInstrumentGroup = {0};
        // The same 7 is the first argument of the SymbolID that add() builds, so the two values
        // have to change together.
        account->rules.visibilityRoutes = {7};
        cache->accountsDictionary.setValue(account, 1);
        cache->setMainUsersAccount(account);
        add("EUR/USD", "FX", KXInstrumentType::forex, 225, "Euro against the US dollar");
        add("GBP/USD", "FX", KXInstrumentType::forex, 224, "Pound against the US dollar");
        add("AAPL", "NASDAQ", KXInstrumentType::equities, 225, "Apple Inc. (Europe listing)");
        add("MSFT", "NASDAQ", KXInstrumentType::equities, 225);
        add("EUROSTOXX", "NASDAQ", KXInstrumentType::equities, 83, "Euro Stoxx 50 tracker");
        add("US500", "NASDAQ", KXInstrumentType::cfdEquities);
        add("BTC/USD", "CRYPTO", KXInstrumentType::crypto);
    }

    void TearDown() override {
        // The theme reader and the applied palette outlive a test. They are put back here rather
        // than at the end of a test body because a failing ASSERT leaves the body early, while
        // TearDown still runs.
        installColorThemeReader({});
        ColorManager::applyTheme(ColorTheme::light);
    }

    // Ids follow the order of the calls in SetUp: EUR/USD gets 1, GBP/USD 2, and so on to BTC/USD
    // with 7. The delayed quote of the search picture is tied to id 1, so a new instrument belongs
    // at the end of the list.
    void add(const std::string& name, const std::string& exchange, KXInstrumentType type,
             std::optional<std::int32_t> country = std::nullopt, const std::string& overview = "") {
        const auto id = ++next;
        // Works on a copy of the helper's instrument, so that exchange, country and overview can
        // be filled in before the symbol is built from it.
        auto instrument = std::make_shared<Instrument>(*test::treeInstrument(id, type, name));
        instrument->tradingEx = exchange;
        instrument->countryID = country;
        instrument->overview = overview;
        const auto symbol = test::treeSymbol(instrument, SymbolID(7, id, false, id), name);
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
        // A repeated exchange or type adds nothing: the four NASDAQ instruments leave one entry,
        // which is why seven calls end in three exchanges.
        cache->availableExchanges.modify([&](auto& all) { all.insert(exchange); });
        cache->availableInstrumentTypes.modify([&](auto& all) { all.insert(type); });
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    int next = 0;
};

TEST_F(LookupPictures, TheLookupInItsThreeModes) {
    const std::pair<InstrumentLookupType, const char*> modes[] = {
        {InstrumentLookupType::singleSelect, "lookup-single.png"},
        {InstrumentLookupType::multiSelect, "lookup-multi.png"},
        {InstrumentLookupType::checkBoxes, "lookup-checkboxes.png"},
    };
    for (const auto& [type, file] : modes) {
        InstrumentLookupServices services;
        services.dataCache = cache;
        // Every mode gets its own controller over the same cache, so a selection or an open row of
        // one mode cannot show in the next picture.
        InstrumentLookupViewController view(services, type);
        view.expandSecondLevel();
        view.show();
        // Pending layout and paint events have to run before the picture is taken.
        QApplication::processEvents();
        const QImage picture = test::saveLookupPicture(view, file);
        EXPECT_FALSE(picture.isNull());
        // Without a parent index rowCount() counts the top level, so the rows opened below the
        // exchanges do not change the 3.
        EXPECT_EQ(view.outlineView->outlineView()->model()->rowCount(), 3) << "CRYPTO, FX, NASDAQ";
    }
}

// "EU" typed: plates, flags, a delayed mark and the highlighted text; the
// check-box mode with one exchange partly checked; in both themes.
TEST_F(LookupPictures, TheSearchedTreeAndAMixedExchangeInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The reader holds its own copy of the theme. Reader and palette are both set before a
        // view is constructed, so the views are built under the theme of this pass.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        const std::string suffix = theme == ColorTheme::dark ? "-dark.png" : "-light.png";
        InstrumentLookupServices services;
        services.dataCache = cache;
        services.quoteDelay = [](const SymbolID& id) {
            // EUR/USD, the first instrument added, is the one with a delay; the others report 0,
            // so the picture shows rows with and without the mark.
            return id.instrumentID() == 1 ? std::int64_t{15} : 0;
        };
        {
            InstrumentLookupViewController view(services, InstrumentLookupType::multiSelect);
            view.show();
            view.filterView->searchField()->setText("EU");
            // Rebuilds directly instead of waiting for the pause that follows typing.
            view.rebuildTree();
            QApplication::processEvents();
            EXPECT_GT(view.outlineView->outlineView()->model()->rowCount(), 0);
            test::saveLookupPicture(view, "lookup-search-eu" + suffix);
        }
        InstrumentLookupViewController boxes(services, InstrumentLookupType::checkBoxes);
        boxes.show();
        boxes.expandSecondLevel();
        QApplication::processEvents();
        // The user unchecks one of NASDAQ's equities.
        FilteredExchange& nasdaq = *boxes.mainFilteredObject().exchangeDictionary.at("NASDAQ");
        // Walks from the last type node through its first group to that group's first instrument.
        // The choice depends on the tree's sort order, so another instrument type on NASDAQ may
        // change which row is clicked.
        FilteredObject* equity = nasdaq.sortedArray.back()->sortedArray.front()->sortedArray.front();
        auto* cell =
            qobject_cast<InstrumentAttributedTextCellView*>(boxes.outlineView->cellViewForItem(equity));
        // The cast gives null when the row has no cell or a cell of another class; the test stops
        // here instead of clicking through a null pointer.
        ASSERT_NE(cell, nullptr);
        cell->selectCheckBox->click();
        QApplication::processEvents();
        // One of NASDAQ's four instruments was switched off and the other three were left alone,
        // so the exchange is neither fully checked nor fully unchecked.
        EXPECT_EQ(nasdaq.checkState(), CheckState::mixed);
        test::saveLookupPicture(boxes, "lookup-checkboxes-mixed" + suffix);
    }
}

TEST_F(LookupPictures, TheSelectorWithPlateMarkAndHoveredButton) {
    InstrumentSelectorServices services;
    services.dataCache = [this] { return cache; };
    // The delay is reported for whatever symbol is asked about, so the mark does not depend on
    // which instrument the selector shows.
    services.quoteDelay = [](const SymbolID&) { return std::int64_t{15}; };
    SelectInstrumentView view(services);
    view.resize(220, 24);
    view.show();
    QApplication::processEvents();
    // The offscreen pointer may start over the field.
    QEvent leave(QEvent::Leave);
    // sendEvent delivers at once, so the button is already in its unhovered state when the checks
    // below run.
    QApplication::sendEvent(&view, &leave);
    ASSERT_NE(view.typePlate(), nullptr);
    ASSERT_NE(view.delayQuote(), nullptr);
    EXPECT_TRUE(view.delayQuote()->isVisible());
    EXPECT_FALSE(view.rightBtn->isVisible());
    test::saveLookupPicture(view, "selector-plate-and-mark.png");
    // The point (5, 5) lies inside the 220 by 24 field. The event is sent by hand because no real
    // pointer moves offscreen.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(&view, &enter);
    QApplication::processEvents();
    // isVisible() also requires the parent to be shown, so this check relies on the earlier
    // show().
    EXPECT_TRUE(view.rightBtn->isVisible());
    test::saveLookupPicture(view, "selector-hovered.png");
}

} // namespace
} // namespace quantelo
