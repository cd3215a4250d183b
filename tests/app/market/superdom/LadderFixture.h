#pragma once

// Price ladders of the SuperDOM tests: a view of a given width with an
// instrument and an account (or without), rows laid top to bottom from the
// table's top edge at the view's row height, and texts in the ladder's face.

#include "market/depth/DepthText.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quantelo {
class Quote;
struct QuoteLevel2Book;
} // namespace quantelo

namespace quantelo::test {

// A view laid out at the size, with the instrument ES (tick 0.25) whose day
// runs from `low` to `high` with the last trade at `last`, and an account.
std::unique_ptr<SuperDOMView> makeLadderView(int width, int height, bool withData = true, double low = 4990,
                                             double high = 5010, double last = 5000);
// A text of the ladder's rows: 12-point face, right-aligned.
DepthText ladderText(const QString& text, const QColor& colour);
// Appends a row of the price in ticks under the last row (or at the table's
// top), with its plain price text.
SuperDomRow& addLadderRow(SuperDOMView& view, std::int64_t priceInTicks);
// Publishes a copy of the instrument's quote changed by `edit`.
void editLadderQuote(SuperDOMView& view, const std::function<void(Quote&)>& edit);
// The quote's best bid and ask at prices of whole ticks (NaN for none: use a
// negative count).
void setLadderBidAsk(SuperDOMView& view, double bidTicks, double askTicks);
// A depth book of (price in ticks, size) levels a side.
std::shared_ptr<const QuoteLevel2Book> ladderBook(const std::vector<std::pair<double, double>>& bids,
                                                  const std::vector<std::pair<double, double>>& asks);

} // namespace quantelo::test
