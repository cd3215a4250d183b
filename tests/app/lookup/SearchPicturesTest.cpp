// Pictures of the instrument search rows with an open underlier, the account
// lookup with groups, users and linked accounts, and the account field's
// suggestions over accounts of mixed currencies (offscreen, English).

#include "LookupTestSupport.h"
#include "accounts/AccountTestWorld.h"
#include "tree/TreeTestSymbols.h"

#include "cache/DataCache.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/SelectAccountView.h"
#include "lookup/SelectInstrumentView.h"
#include "lookup/accounts/AccountLookupViewController.h"
#include "lookup/suggest/IntellisensePanel.h"
#include "messages/LogonMessage.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace quantelo {
namespace {

using test::AccountSpec;
using test::makeAccount;
using test::makeGroup;

// A shown window holding the field, with the field's edit focused.
std::unique_ptr<QWidget> hostWindow(QWidget*& field, const std::function<QWidget*(QWidget*)>& make) {
    // The window owns the field: both callers build it with this window as parent, so the field
    // pointer handed back is good only while the returned window lives.
    auto window = std::make_unique<QWidget>();
    window->setGeometry(100, 100, 420, 80);
    field = make(window.get());
    field->setGeometry(10, 10, 260, 24);
    window->show();
    // These are EXPECT checks because gtest's fatal ASSERT macros need a function that returns
    // void. The window has to be active before a caller's setFocus can give the edit real keyboard
    // focus.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

// Opens the search in two steps, the underlier row first and then one of its series, and saves the
// panel. The cache is filled before the field is built, so the search has all ten symbols to work
// on.
TEST(SearchPictures, SearchRowsWithAnOpenUnderlier) {
    test::lookupApplication();
    auto cache = std::make_shared<DataCache>();
    cache->user.set(std::make_shared<UserMessage>());
    cache->symbolsDictionary.set(std::make_shared<DataCache::SymbolDictionary>());
    // Counts up from 1 and serves as instrument id and symbol id alike, so no two symbols share a
    // dictionary key.
    int next = 0;
    const auto add = [&](const std::string& name, KXInstrumentType type, const std::string& overview,
                         const std::function<void(SymbolInfo::Fields&)>& adjust = {}) {
        ++next;
        const auto symbol =
            test::treeSymbol(test::treeInstrument(next, type, name), SymbolID(7, next, false, next), name,
                             [&](SymbolInfo::Fields& f) {
                                 f.defaultOverview = overview;
                                 // An empty std::function throws when called, so the default has
                                 // to be tested first. It runs after the overview is set and can
                                 // therefore override any field.
                                 if (adjust) {
                                     adjust(f);
                                 }
                             });
        cache->symbolsDictionary.get()->setValue(symbol, symbol->symbolID());
    };
    add("ESZ6", KXInstrumentType::futures, "E-mini S&P 500 Dec 2026");
    add("SX5E", KXInstrumentType::indices, "Estoxx 50");
    // Two series, two strikes and two option types make eight options, all under the one underlier
    // "ES".
    for (const auto& [series, maturity] : {std::pair{"DEC26", 1798675200000LL}, {"MAR27", 1806451200000LL}}) {
        for (const double strike : {5900.0, 6000.0}) {
            for (const auto type : {SymbolOptionType::callVanilla, SymbolOptionType::putVanilla}) {
                // Gives names such as "ES DEC26 C5900". The cast to int keeps the decimals out,
                // since std::to_string on the double would write "5900.000000".
                const std::string name = std::string("ES ") + series +
                                         (type == SymbolOptionType::callVanilla ? " C" : " P") +
                                         std::to_string(static_cast<int>(strike));
                add(name, KXInstrumentType::options, "E-mini S&P 500 options",
                    [&, series = series, maturity = maturity](SymbolInfo::Fields& f) {
                        // The init-captures copy the two structured bindings, which C++ before
                        // C++20 does not let a lambda capture by reference. The rest may be
                        // captured by reference because add calls the lambda before it returns.
                        f.underlierContractTradableID = 500;
                        f.underlier = std::string("ES");
                        f.optionSerrie = std::string(series);
                        f.maturityDate = maturity;
                        f.strikePrice = strike;
                        f.optionType = type;
                    });
            }
        }
    }
    InstrumentSelectorServices services;
    services.dataCache = [cache] { return cache; };
    QWidget* field = nullptr;
    const auto window =
        hostWindow(field, [&](QWidget* parent) { return new SelectInstrumentView(services, parent); });
    auto* view = static_cast<SelectInstrumentView*>(field);
    view->textEdit->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    view->textEdit->setText("es");
    view->search("es");
    // Picks a row by its shown text, as a click would. It returns straight after the selection,
    // since that may replace the very rows the loop is walking. A missing row is recorded as a
    // failure with its name, and the test goes on.
    const auto open = [&](const QString& text) {
        for (const auto& row : view->intellisencePanel->objectArray) {
            if (row->string() == text) {
                view->didSelectIntellisenseObject(*view->intellisencePanel, row);
                return;
            }
        }
        ADD_FAILURE() << text.toStdString();
    };
    // The order matters: the DEC26 row belongs under ES and is looked for only once ES has been
    // opened.
    open("ES");
    open("DEC26");
    QApplication::processEvents();
    ASSERT_TRUE(view->intellisencePanel->isVisible());
    // Nine rows fit the two plain matches ESZ6 and SX5E (by its overview "Estoxx 50"), the ES row,
    // the two series rows and the four options of DEC26. MAR27 stays closed, so its four options
    // are not counted.
    EXPECT_EQ(view->intellisencePanel->objectArray.size(), 9U);
    const QImage picture = test::saveLookupPicture(*view->intellisencePanel, "search-open-underlier.png");
    EXPECT_FALSE(picture.isNull());
}

TEST(SearchPictures, AccountLookupAndMixedCurrencyField) {
    test::lookupApplication();
    auto cache = std::make_shared<DataCache>();
    // Gamma in EUR beside USD accounts is what makes the currencies mixed. The third value of each
    // spec is the id of one of the groups entered below.
    for (const AccountSpec& spec :
         std::vector<AccountSpec>{{1, "Alpha", 10, 1},
                                  {2, "Beta", 11, 2},
                                  {3, "Gamma", 11, 3, "EUR"},
                                  {4, "Delta", 11, 3},
                                  {5, "Multi", 12, 4, "", 1, AccountType::multiAsset},
                                  {6, "Partner", 12, 4, "USD", 5},
                                  {7, "Fund", 12, 4, "USD", 1, AccountType::closedFund}}) {
        cache->accountsDictionary.setValue(makeAccount(spec), spec.id);
    }
    cache->userGroupDictionary.setValue(makeGroup(10, "Retail"), 10);
    cache->userGroupDictionary.setValue(makeGroup(11, "Desk"), 11);
    cache->userGroupDictionary.setValue(makeGroup(12, "Funds"), 12);

    AccountLookupViewController lookup([cache] { return cache; });
    lookup.type = AccountLookupType::multiSelect;
    // Type and advised accounts are set before load(), so the content is built with Gamma (id 3)
    // as the advised account.
    lookup.advisedAccountIDs = std::vector<std::int64_t>{3};
    lookup.load();
    lookup.resize(360, 420);
    lookup.show();
    QApplication::processEvents();
    EXPECT_FALSE(test::saveLookupPicture(lookup, "account-lookup.png").isNull());

    QWidget* field = nullptr;
    const auto window = hostWindow(
        field, [&](QWidget* parent) { return new SelectAccountView(SessionLookups::over(cache), parent); });
    auto* view = static_cast<SelectAccountView*>(field);
    view->subtype = AccountLookupSubType::all;
    // The items are built for the subtype in force at this moment, so the subtype is set first.
    view->makeAccountItems();
    view->textEdit->setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
    view->textEdit->setText("a");
    view->search("a");
    QApplication::processEvents();
    // The pointer is tested before its visibility, and the fatal check keeps the picture below
    // from dereferencing a null panel.
    ASSERT_TRUE(view->intellisencePanel && view->intellisencePanel->isVisible());
    EXPECT_FALSE(test::saveLookupPicture(*view->intellisencePanel, "account-field-mixed.png").isNull());
}

} // namespace
} // namespace quantelo
