/*
 * Pins down the log text of the reload parameters, first with defaults and then with some fields
 * set.
 */
#include "history/ReloadHistoryParams.h"

#include <gtest/gtest.h>

namespace quantelo {
namespace {

TEST(ReloadHistoryParamsTest, DescribesItselfForLogs) {
    ReloadHistoryParams params;
    EXPECT_EQ(params.description(),
              "symbolID: nil; fromTime: 0; toTime: 0; forceReload: false;  "
              "useDefaltInstrumentHistoryType: false; timeFrameInfo: nil; accountID: -1; "
              "userID: nil");
    params.symbolID = SymbolID(5, 77);
    params.forceReload = true;
    params.userId = "u1";
    // A set optional is wrapped in Optional(), with the user id in quotes; the double space after
    // forceReload is part of the text.
    EXPECT_EQ(params.description(),
              "symbolID: Optional(5&77&false); fromTime: 0; toTime: 0; forceReload: true;  "
              "useDefaltInstrumentHistoryType: false; timeFrameInfo: nil; accountID: -1; "
              "userID: Optional(\"u1\")");
}

} // namespace
} // namespace quantelo
