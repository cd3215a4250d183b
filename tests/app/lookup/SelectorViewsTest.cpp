/*
 * Drives the property rows for choosing an instrument and an account through the views they
 * create, against a small cache filled in SetUp. A test builds the row with a callback, hands it
 * lookups over that cache and then asks it for its presentation view. Changes enter through the
 * view or by copying another row, and the checks compare the row's value, the field's text and the
 * ids the callback collected. The callbacks write to locals by reference, so those locals are
 * declared ahead of the row.
 */
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/LookupPropertyEditors.h"
#include "lookup/SelectAccountView.h"
#include "lookup/SelectInstrumentView.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {
namespace {

QApplication& selectorViewsApplication() { return test::testApplication(); }

// The session's cache holds account 1001 ("Main") and the instrument ACME.
class SelectorViewsTest : public ::testing::Test {
protected:
    // The application comes first because Qt widgets cannot be built without one; the property
    // editors are installed before a test asks a row for its view.
    void SetUp() override {
        selectorViewsApplication();
        installLookupPropertyEditors();
        auto account = std::make_shared<Account>();
        account->accountID = 1001;
        account->name = "Main";
        cache_->accountsDictionary.setValue(account, 1001);
        // symbolsDictionary holds a pointer to a whole dictionary, so the entry goes into a new
        // one that is then set in one step, while accountsDictionary takes its entry directly.
        // TearDown empties them in the matching ways.
        auto symbols = std::make_shared<DataCache::SymbolDictionary>();
        symbols->setValue(acme, acme->symbolID());
        cache_->symbolsDictionary.set(symbols);
    }
    void TearDown() override {
        cache_->accountsDictionary.removeAll();
        cache_->symbolsDictionary.set(nullptr);
    }

    std::shared_ptr<const SymbolInfo> acme =
        test::SymbolBuilder()
            .id(SymbolID(5, 1, false, 50))
            .name("ACME")
            .with([](SymbolInfo::Fields& f) { f.defaultFullSymbolName = "ACME"; })
            .shared();
    std::shared_ptr<DataCache> cache_ = std::make_shared<DataCache>();
};

TEST_F(SelectorViewsTest, TheInstrumentFieldShowsTheRowAndReportsPicks) {
    std::vector<std::optional<SymbolID>> told;
    int logged = 0;
    auto row = std::make_shared<SelectSymbolDynProperty>(
        acme->symbolID(), "panel.newOrderEntry.instrumentLabel", "", "", EPropertyGroupID::general,
        EPropertySubGroupID::view, PropertyType::symbol,
        [&told](const std::optional<SymbolID>& id) { told.push_back(id); });
    row->loggingClosure = [&logged](const std::any&) { ++logged; };
    // Lookups and account source are in place before the view is requested, since the checks that
    // follow read the name ACME and the account 1001 through it.
    row->lookups = SessionLookups::over(cache_);
    row->accountIDSource = [] { return std::optional<std::int64_t>(1001); };
    auto* view = dynamic_cast<SelectInstrumentView*>(row->presentationView());
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->needRefreshAfterReconnect);
    ASSERT_TRUE(view->accountIDClosure) << "the instrument information opens under the row's account";
    EXPECT_EQ(view->accountIDClosure(), 1001);
    ScrollabelTextEdit* field = view->textEdit;
    EXPECT_EQ(field->objectName(), "panel.newOrderEntry.instrumentLabel_field");
    EXPECT_EQ(view->rightBtn->objectName(), "panel.newOrderEntry.instrumentLabel_rightBtn");
    EXPECT_EQ(field->text(), "ACME");
    EXPECT_TRUE(told.empty()) << "showing the row's own value is silent";

    view->selectSymbol(std::nullopt);
    EXPECT_EQ(field->text(), "");
    QTest::qWait(400); // a cleared choice is told after the stepping pause
    EXPECT_EQ(row->value(), std::nullopt);
    // This pick is checked without a wait, unlike the clearing above, so it has to reach the
    // callback at once. The two changes give two entries in told and two calls of the logging
    // closure.
    view->selectSymbol(acme->symbolID());
    EXPECT_EQ(told, (std::vector<std::optional<SymbolID>>{std::nullopt, acme->symbolID()}));
    EXPECT_EQ(logged, 2);

    // An instrument id the cache does not hold keeps the text and tells nothing.
    view->selectSymbol(SymbolID(9, 9, false, 9));
    EXPECT_EQ(field->text(), "ACME");
    EXPECT_EQ(view->selectedSymbol(), nullptr);
    EXPECT_EQ(told.size(), 2U);
}

TEST_F(SelectorViewsTest, AKnownAccountCopiedInReachesTheField) {
    std::vector<std::int64_t> told;
    auto row = std::make_shared<SelectAccountDynProperty>(
        std::nullopt, "panel.newOrderEntry.accountLabel", "", "", EPropertyGroupID::general,
        EPropertySubGroupID::view, PropertyType::account, AccountLookupSubType::own,
        [&told](std::int64_t id) { told.push_back(id); });
    row->lookups = SessionLookups::over(cache_);
    auto* view = dynamic_cast<SelectAccountView*>(row->presentationView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->subtype, AccountLookupSubType::own);
    ScrollabelTextEdit* field = view->textEdit;
    EXPECT_EQ(field->text(), "") << "no account";

    // The source row has another subtype and no callback. Copying takes over its value 1001, after
    // which this row's own callback hears it once and the field shows the name found in the cache.
    auto stored = std::make_shared<SelectAccountDynProperty>(1001, "k", "", "", EPropertyGroupID::general,
                                                             EPropertySubGroupID::view, PropertyType::account,
                                                             AccountLookupSubType::all);
    row->copyValue(*stored);
    EXPECT_EQ(row->value(), 1001);
    EXPECT_EQ(told, std::vector<std::int64_t>{1001});
    EXPECT_EQ(field->text(), "Main");

    // Picking no account keeps the value; the field empties.
    view->pick(nullptr);
    // The value and the field may differ here: the row still holds 1001 although the field is
    // empty, and the callback hears nothing new.
    EXPECT_EQ(row->value(), 1001);
    EXPECT_EQ(told.size(), 1U);
}

} // namespace
} // namespace quantelo
