/*
 * Builds a multi-select account row over a cache of three accounts and checks the editor the row
 * makes for itself. The ids travel from the row into the view when it is shown, and a pick travels
 * back only through the row's change callback. The row's own value stays as it was, so whoever
 * listens must store the new ids. The editors are installed and the row is given its lookups
 * before the view is asked for.
 */
#include "accounts/Account.h"
#include "cache/DataCache.h"
#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/LookupPropertyEditors.h"
#include "lookup/SelectAccountView.h"
#include "properties/kinds/MultiSelectAccountDynProperty.h"
#include "support/TestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace quantelo {
namespace {

using IdList = std::vector<std::int64_t>;

TEST(AccountsRowEditorTest, ShowsTheRowsAccountsAndHandsPicksOnWithoutKeepingThem) {
    test::testApplication();
    installLookupPropertyEditors();
    auto cache = std::make_shared<DataCache>();
    for (const auto& [id, name] :
         {std::pair<std::int64_t, const char*>{3, "Third"}, {7, "Seventh"}, {9, "Ninth"}}) {
        auto account = std::make_shared<Account>();
        account->accountID = id;
        account->name = name;
        cache->accountsDictionary.setValue(account, id);
    }
    std::vector<IdList> heard;
    auto row = std::make_shared<MultiSelectAccountDynProperty>(
        IdList{7, 9}, "reports.accounts", "", std::nullopt, EPropertyGroupID::general,
        EPropertySubGroupID::view, [&heard](const IdList& ids) { heard.push_back(ids); });
    row->lookups = SessionLookups::over(cache);
    auto* view = dynamic_cast<SelectAccountView*>(row->presentationView());
    // The cast gives null if the row made another kind of view, and the lines below would then
    // dereference it.
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->type, AccountLookupType::multiSelect);
    EXPECT_FALSE(view->needRefreshAfterReconnect);
    EXPECT_EQ(view->width(), 165);
    EXPECT_EQ(view->selectedIDs(), std::optional<IdList>(IdList{7, 9}));
    EXPECT_EQ(view->textEdit->objectName(), "reports.accounts");
    EXPECT_TRUE(heard.empty()) << "showing the ids reports nothing";

    // Picking account 3 reports {3} alone, not {3, 7, 9}: the pick replaces the shown ids instead
    // of joining them.
    view->pick(cache->accountsDictionary.valueForKey(3).value_or(nullptr));
    EXPECT_EQ(heard, std::vector<IdList>{IdList{3}});
    EXPECT_EQ(row->value(), (IdList{7, 9}));
    cache->accountsDictionary.removeAll();
}

} // namespace
} // namespace quantelo
