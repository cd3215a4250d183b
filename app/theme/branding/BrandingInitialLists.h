#pragma once

#include "theme/branding/AccountDetailsInfoData.h"
#include "theme/branding/QuoteInfoData.h"

#include <unordered_set>
#include <vector>

namespace quantelo {

// The long initial values of the branding settings, before the branding file
// is read.

// The watchlist columns hidden unless the branding says otherwise (25).
std::vector<QuoteInfoData> initialForbiddenWatchlistColumns();

// The quote information items offered unless the branding forbids them (36).
std::unordered_set<QuoteInfoData> initialAvailableQuoteInfo();

// The account values of the custom account rows (62).
std::vector<AccountDetailsInfoData> initialDefaultAccountCustomInfo();

} // namespace quantelo
