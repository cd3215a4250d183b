// Pictures of the high and low list's instrument filter (all, one name, a
// count; hovered with its list button) and of an unfixed-list lookup waiting
// for the server, in the light and the dark theme with the bundle's palette
// and English texts (left in the "lookup" test artefacts).

#include "LookupTestSupport.h"
#include "tree/TreeTestSymbols.h"

#include "cache/DataCache.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/HighLowSelectInstrumentView.h"
#include "messages/LogonMessage.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

namespace quantelo {
namespace {

// Fills a cache with three symbols on route 7 and keeps their ids in the order they were made, so
// the first is AAPL. The captions in the pictures depend on that order.
class HighLowSelectorPictures : public ::testing::Test {
protected:
    void SetUp() override {
        test::lookupApplication();
        cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
        for (const char* name : {"AAPL", "MSFT", "EUR/USD"}) {
            const auto id = ++next;
            auto instrument =
                std::make_shared<Instrument>(*test::treeInstrument(id, KXInstrumentType::equities, name));
            instrument->tradingEx = "NASDAQ";
            const auto symbol = test::treeSymbol(instrument, SymbolID(7, id, false, id), name);
            cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
            ids.push_back(symbol->symbolID());
        }
        cache->availableExchanges.set({"NASDAQ"});
        cache->availableInstrumentTypes.set({KXInstrumentType::equities});
    }
    // The reader and the applied theme are set through static calls and outlast the fixture, so
    // both are put back; otherwise a later test in the same process could start dark.
    void TearDown() override {
        installColorThemeReader({});
        ColorManager::applyTheme(ColorTheme::light);
    }

    // Sets the reader and the applied colours together, so that code asking for the theme and code
    // using the colours agree. The theme is captured by value because the reader is kept after
    // this call returns.
    static void useTheme(ColorTheme theme) {
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
    }

    std::shared_ptr<DataCache> cache = std::make_shared<DataCache>();
    std::vector<SymbolID> ids;
    int next = 0;
};

TEST_F(HighLowSelectorPictures, TheCaptionInBothThemes) {
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        useTheme(theme);
        const std::string suffix = theme == ColorTheme::dark ? "-dark.png" : "-light.png";
        InstrumentSelectorServices services;
        services.dataCache = [this] { return cache; };
        // A new view for each theme, made after the theme is applied, starts without a checked set
        // and therefore with "All symbols".
        HighLowSelectInstrumentView view(services, [] { return ScannerCoverage{{7}, {0}}; });
        view.resize(150, 20);
        view.show();
        QApplication::processEvents();
        // The real mouse pointer may happen to be over the window; the leave event takes the hover
        // away, so the first pictures do not depend on it.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&view, &leave);
        const auto lookup = view.makeLookup();
        EXPECT_EQ(view.textEdit->text(), "All symbols");
        test::saveLookupPicture(view, "highlow-all" + suffix);
        view.lookupDidCheckSymbols(*lookup, {ids[0]}, false);
        EXPECT_EQ(view.textEdit->text(), "AAPL");
        test::saveLookupPicture(view, "highlow-one" + suffix);
        // All three ids, but without the all-selected flag, so the caption is the count and not
        // "All symbols".
        view.lookupDidCheckSymbols(*lookup, {ids.begin(), ids.end()}, false);
        EXPECT_EQ(view.textEdit->text(), "3 symbols");
        // The hover is simulated with an enter event at one point inside the view, which brings up
        // the list button. Pending events are handled before the picture, so it shows the result.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(&view, &enter);
        QApplication::processEvents();
        EXPECT_TRUE(view.rightBtn->isVisible());
        test::saveLookupPicture(view, "highlow-count-hovered" + suffix);
    }
}

// Holds the lookup in its loading state for the picture. The unfixed list is switched on in the
// cached user before the view exists, and the request callback drops its completion, so no answer
// can end the wait.
TEST_F(HighLowSelectorPictures, AnUnfixedLookupWaitingForTheServer) {
    auto user = std::make_shared<UserMessage>();
    user->isUseUnfixedList = true;
    cache->user.set(user);
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        useTheme(theme);
        InstrumentLookupServices services;
        services.dataCache = cache;
        // The server never answers here.
        services.requestInstrumentList = [](const InstrumentListRequestParams&,
                                            SessionLookups::SymbolRequests::ListCompletion) {};
        InstrumentLookupViewController view(services, InstrumentLookupType::multiSelect);
        view.show();
        QApplication::processEvents();
        // The label for empty content doubles as the loading text, so its wording is checked as
        // well as its visibility.
        EXPECT_TRUE(view.emptyContentLabel()->isVisible());
        EXPECT_EQ(view.emptyContentLabel()->text(), "Loading data…");
        test::saveLookupPicture(view, theme == ColorTheme::dark ? "lookup-loading-dark.png"
                                                                : "lookup-loading-light.png");
    }
}

} // namespace
} // namespace quantelo
