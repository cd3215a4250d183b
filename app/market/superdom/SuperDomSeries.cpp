/*
 * Turns quotes, markers and the depth book into the ladder's rows, lowest price first. A build
 * reads bid, ask and the day's prices as whole ticks, walks upwards from `startPriceInTicks`,
 * takes each row from the cache or makes it, refreshes its type, rectangles and marker boxes, then
 * trims the cache and applies the depth sizes. Scrolling and centring work by moving
 * `startPriceInTicks`; centring rebuilds at once, scrolling leaves that to the caller. Rows
 * outlive a build, so their price and label texts stay until the row is dropped.
 */
#include "market/superdom/SuperDomSeries.h"

#include "accounts/Account.h"
#include "foundation/locale/CurrencySymbolFormat.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/QuoteLeve2Group.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SpreadLevelSource.h"
#include "instruments/SymbolInfo.h"
#include "instruments/SymbolNumberFormatting.h"
#include "market/superdom/DomTradingObjectsBox.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomTableRenderer.h"
#include "market/superdom/SuperDomTradingRenderer.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace quantelo {

namespace {

// Just below 2^63, about 9.22e18, so that casting a double within the limit to a 64-bit integer is
// defined.
constexpr double kTickLimit = 9.2e18;

bool hasPrice(std::int64_t ticks) { return ticks != SuperDomSeries::noPrice; }

QString text(const std::string& value) { return QString::fromStdString(value); }

} // namespace

SuperDomSeries::SuperDomSeries(SuperDOMView* view) : view_(view) {}

SuperDomSeries::~SuperDomSeries() = default;

// Gives `noPrice` for whatever cannot be a tick: no view or symbol, a NaN or infinite price, a
// count beyond the limit. Callers have to test with `hasPrice` before doing arithmetic on the
// result. The cast drops no fraction, because `ticksForPrice` already rounds.
std::int64_t SuperDomSeries::ticksOf(double price) const {
    if (!view_ || !view_->symbol || !std::isfinite(price)) {
        return noPrice;
    }
    const double ticks = view_->symbol->ticksForPrice(price);
    if (!std::isfinite(ticks) || std::abs(ticks) >= kTickLimit) {
        return noPrice;
    }
    return static_cast<std::int64_t>(ticks);
}

void SuperDomSeries::clear(bool center) {
    superDomCache.clear();
    superDomRows.clear();
    // Dropping this text is what makes `updateLastTexts` start anew: it compares price, direction
    // and size, but not font or colour.
    lastAttributedString.reset();
    lastAttributedStringShort.reset();
    lastAttributedStringLittle.reset();
    if (center) {
        autocenter(false);
    }
}

// Does nothing without an account and a symbol, and `autocenterAction` then stays set, so a
// requested centring waits for a later call. Once both are there the request is spent.
void SuperDomSeries::autocenter(bool force) {
    SuperDOMView* view = view_.data();
    if (view == nullptr || !view->account || !view->symbol) {
        return;
    }
    if (force || autocenterAction || view->allowsAutocenter()) {
        const QuoteSnapshot quote = view->symbol->quote();
        const std::int64_t accountID = view->account->accountID;
        const auto ticks = [&](double price) {
            const std::int64_t whole = ticksOf(price);
            // NaN marks a missing side, so that the two can be averaged as doubles and keep a half
            // tick.
            return hasPrice(whole) ? static_cast<double>(whole) : std::nan("");
        };
        const double bid = quote ? ticks(quote->bidForAccount(accountID)) : std::nan("");
        const double ask = quote ? ticks(quote->askForAccount(accountID)) : std::nan("");
        double centre = std::nan("");
        // Bid 100 and ask 103 centre on 101.5. With the spread compressed the bid is taken, since
        // the middle may have no row.
        if (!std::isnan(bid) && !std::isnan(ask)) {
            centre = view->compressSpread ? bid : (bid + ask) / 2;
        } else if (!std::isnan(bid)) {
            centre = bid;
        } else if (!std::isnan(ask)) {
            centre = ask;
        } else if (quote) {
            centre = ticks(quote->lastPrice());
        }
        // A table 400 high with rows of 20 shows 20 rows, so a centre of 101.5 gives a start of
        // 91.5. Without a usable price the start stays where it was and the rows are still
        // rebuilt.
        if (!std::isnan(centre) && view->rowHeight > 0) {
            startPriceInTicks =
                centre - (view->superDomTableRenderer->rectangle.height() / view->rowHeight) * 0.5;
        }
        buildRows(true);
    }
    autocenterAction = false;
}

void SuperDomSeries::scroll(double byTicks) {
    startPriceInTicks += byTicks;
    SuperDOMView* view = view_.data();
    if (view == nullptr || !view->compressSpread || !hasPrice(bidInTicks) || !hasPrice(askInTicks)) {
        return;
    }
    const double bid = static_cast<double>(bidInTicks);
    const double ask = static_cast<double>(askInTicks);
    // Inside a compressed spread a step could move the start without changing the picture, so it
    // jumps across. With bid 100 and ask 110, going up by 1 from 101 gives 102 and then 111; going
    // down by 1 from 110 gives 109 and then 100. Bid and ask are those of the last build.
    if (bid + 1 < startPriceInTicks && startPriceInTicks < ask) {
        startPriceInTicks = byTicks > 0 ? ask + byTicks : bid + 1 + byTicks;
    }
}

// The price is formatted once per cached row and kept as plain text too, from which `setRowType`
// makes the coloured and labelled versions. Without a view the row gets an empty, transparent
// text.
std::shared_ptr<SuperDomRow> SuperDomSeries::makeRow(std::int64_t priceInTicks) const {
    const SuperDOMView* view = view_.data();
    QString priceText;
    if (view != nullptr && view->symbol) {
        const double price = view->symbol->priceForTicks(static_cast<double>(priceInTicks));
        priceText = text(view->symbol->formatPrice(price, true, true, view->services().numberLocale(), false,
                                                   CurrencySymbolFormat::full));
    }
    QFont font = view != nullptr ? view->rowFont : QFont();
    QColor colour(0, 0, 0, 0);
    Qt::Alignment alignment = Qt::AlignRight;
    if (view != nullptr && view->priceColumn) {
        colour = view->priceColumn->textColor.currentColor();
        alignment = view->priceColumn->alignment.value_or(Qt::AlignRight);
    }
    return std::make_shared<SuperDomRow>(priceInTicks, attributedText(priceText, font, colour, alignment),
                                         priceText);
}

// Called for each price a build visits, but does its work only at the last price; when that price
// is not visited the texts stay as they were.
void SuperDomSeries::updateLastTexts(std::int64_t priceInTicks) {
    SuperDOMView* view = view_.data();
    if (view == nullptr || !view->showLastPriceIndicator || priceInTicks != lastInTicks || !view->symbol) {
        return;
    }
    const QuoteSnapshot quote = view->symbol->quote();
    const std::optional<int> direction = quote ? quote->lastDirection() : std::nullopt;
    const std::optional<double> size =
        quote && !std::isnan(quote->lastSize) ? std::optional<double>(quote->lastSize) : std::nullopt;
    if (lastAttributedString && prevLastInTicks == priceInTicks && direction == prevLastDirection &&
        prevLastSize && prevLastSize == size) {
        return;
    }
    QString arrow;
    if (direction && *direction < 0) {
        arrow = QString(QChar(0x2191));
    } else if (direction && *direction > 0) {
        arrow = QString(QChar(0x2193));
    }
    prevLastInTicks = lastInTicks;
    prevLastDirection = direction;
    prevLastSize = size;
    const QColor ink = view->lastTextColor.currentColor();
    const auto sizeText = [&](bool isShort) {
        QString made =
            size ? text(NumberFormatting::formatDomQuantity(*view->symbol, isShort, *size)) : QString();
        if (!arrow.isEmpty()) {
            made += QLatin1Char(' ') + arrow;
        }
        return made;
    };
    lastAttributedString = attributedText(sizeText(false), view->rowFont, ink, Qt::AlignHCenter);
    lastAttributedStringShort = attributedText(sizeText(true), view->rowFont, ink, Qt::AlignHCenter);
    lastAttributedStringLittle = attributedText(arrow, view->rowFont, ink, Qt::AlignHCenter);
}

// The order of the tests is the order of precedence: a price that is both the best bid and the
// day's high is a bid row, and with bid equal to ask the bid wins. Expects a live view, and
// `isSpread` already set for this build.
void SuperDomSeries::setRowType(SuperDomRow& row, std::int64_t high, std::int64_t low,
                                std::int64_t settlement, std::int64_t prevSettlement) const {
    const SuperDOMView& view = *view_;
    const QFont& font = view.rowFont;
    const Qt::Alignment alignment =
        view.priceColumn ? view.priceColumn->alignment.value_or(Qt::AlignRight) : Qt::AlignRight;
    const QString& price = row.priceInString;
    const auto labelled = [&](const char* key) { return text(localized(key)) + QLatin1Char(' ') + price; };
    // Filled once and kept while the row is cached. That works because the text depends on the
    // row's own price, but a new font, colour or language shows only after `clear`.
    const auto fill = [&](std::optional<DepthText>& field, const QString& value, const QColor& colour) {
        if (!field) {
            field = attributedText(value, font, colour, alignment);
        }
    };
    const std::int64_t p = row.priceInTicks;
    if (p == bidInTicks) {
        row.rowType = SuperDomRowType::bid;
        fill(row.attributedBestBidPrice, price, view.bidTextColor.currentColor());
    } else if (p == askInTicks) {
        row.rowType = SuperDomRowType::ask;
        fill(row.attributedBestAskPrice, price, view.askTextColor.currentColor());
    } else if (p == high && view.showDayHighLow) {
        row.rowType = SuperDomRowType::high;
        fill(row.attributedHighShort, price, view.highTextColor.currentColor());
        fill(row.attributedHigh, labelled("chart.indicativeLine.hight.short"),
             view.highTextColor.currentColor());
    } else if (p == low && view.showDayHighLow) {
        row.rowType = SuperDomRowType::low;
        fill(row.attributedLowShort, price, view.lowTextColor.currentColor());
        fill(row.attributedLow, labelled("chart.indicativeLine.low.short"), view.lowTextColor.currentColor());
    } else if (p == settlement && view.showSettlementPrice) {
        row.rowType = SuperDomRowType::settlement;
        fill(row.attributedSettlementShort, price, view.settlementTextColor.currentColor());
        fill(row.attributedSettlement, labelled("chart.indicativeLine.settlementPrice.short"),
             view.settlementTextColor.currentColor());
    } else if (p == prevSettlement && view.showPrevSettlementPrice) {
        row.rowType = SuperDomRowType::prevSettlement;
        fill(row.attributedPrevSettlemntShort, price, view.prevSettlementTextColor.currentColor());
        fill(row.attributedPrevSettlemnt, labelled("chart.indicativeLine.prevSettlementPrice.short"),
             view.prevSettlementTextColor.currentColor());
    } else {
        row.rowType = SuperDomRowType::none;
        if (row.isSpread && !view.compressSpread) {
            fill(row.attributedSpread, price, view.spreadTextColor);
        }
    }
}

// Returns false without a view, symbol or account and for a row height of 0 or less;
// `superDomRows` then keeps the rows of the last build. Needs the table and trading renderers and
// the columns to exist. `autocenter` passes true for `skipAutocenter`, having just chosen the
// start itself; otherwise the two would call each other again.
bool SuperDomSeries::buildRows(bool skipAutocenter) {
    SuperDOMView* view = view_.data();
    if (view == nullptr || !view->symbol || !view->account) {
        return false;
    }
    const std::int64_t accountID = view->account->accountID;
    const QuoteSnapshot quote = view->symbol->quote();
    bidInTicks = quote ? ticksOf(quote->bidForAccount(accountID)) : noPrice;
    askInTicks = quote ? ticksOf(quote->askForAccount(accountID)) : noPrice;
    const bool bothSides = hasPrice(bidInTicks) && hasPrice(askInTicks);

    // A start of 91.5 gives first price 91. With rows of 20 its lower edge then lies (91 - 91.5) *
    // 20 = -10 from the table's bottom, so half the row is cut off there. `floor` keeps this true
    // below zero, where a cast would go up: -0.5 becomes -1.
    const auto firstPrice = static_cast<std::int64_t>(std::floor(startPriceInTicks));
    const std::int64_t high = quote ? ticksOf(quote->highPrice(accountID)) : noPrice;
    const std::int64_t low = quote ? ticksOf(quote->lowPrice(accountID)) : noPrice;
    const std::int64_t settlement = quote ? ticksOf(quote->settlementPrice) : noPrice;
    const std::int64_t prevSettlement = quote ? ticksOf(quote->prevSettlementPrice) : noPrice;
    lastInTicks = quote ? ticksOf(quote->lastPrice()) : noPrice;

    // The prices inside a compressed spread still visited.
    std::vector<std::int64_t> keep;
    const auto keepIfInside = [&](std::int64_t price) {
        // Both ends are strict: with bid 100 and ask 110 the prices 102 to 109 qualify. 101 needs
        // no entry, because the walk steps from the bid to it anyway.
        if (bothSides && bidInTicks >= 1 && askInTicks >= 1 && hasPrice(price) && bidInTicks + 1 < price &&
            price < askInTicks) {
            keep.push_back(price);
        }
    };
    // Being visited is not being shown: inside a compressed spread only a price with a marker gets
    // a row. For the last price the visit still brings its texts up to date.
    for (const std::int64_t price : {firstPrice, high, settlement, prevSettlement, low, lastInTicks}) {
        keepIfInside(price);
    }
    const SuperDomTradingRenderer& trading = *view->tradingRenderer;
    if (view->compressSpread) {
        for (const auto* table : {&trading.buyOrderBoxesByTicks, &trading.sellOrderBoxesByTicks,
                                  &trading.buyPositionBoxesByTicks, &trading.sellPositionBoxesByTicks}) {
            for (const auto& [price, box] : *table) {
                keepIfInside(price);
            }
        }
    }
    // The walk goes through these with one index that only moves forward, so they must ascend;
    // duplicates may stay, as the walk skips them.
    std::sort(keep.begin(), keep.end());

    const QRectF table = view->superDomTableRenderer->rectangle;
    const double rowHeight = view->rowHeight;
    const double buyWidth = view->buyColumn->width;
    const double sellX = table.left() + buyWidth + view->priceColumn->width + view->sizeColumn->width;
    const double sellWidth = view->sellColumn->width;
    // Tested before the row height is used as a divisor.
    if (rowHeight <= 0) {
        return false;
    }

    // The box at a price, without a copy, and a row's field set only when
    // it changes: most rows keep their boxes from one build to the next, and
    // a table without markers (as the position tables mostly are) is not
    // searched.
    static const std::shared_ptr<DomTradingObjectsBox> noBox;
    const auto boxAt = [](const SuperDomTradingRenderer::BoxTable& boxes,
                          std::int64_t price) -> const std::shared_ptr<DomTradingObjectsBox>& {
        if (boxes.empty()) {
            return noBox;
        }
        const auto found = boxes.find(price);
        return found == boxes.end() ? noBox : found->second;
    };
    const auto setBox = [](std::shared_ptr<DomTradingObjectsBox>& field,
                           const std::shared_ptr<DomTradingObjectsBox>& box) {
        if (field != box) {
            field = box;
        }
    };
    // Distance of the row's lower edge above the table's bottom: prices rise
    // upwards on screen.
    double up = std::round((static_cast<double>(firstPrice) - startPriceInTicks) * rowHeight);
    std::int64_t price = firstPrice;
    std::size_t keepIndex = 0;
    std::vector<std::shared_ptr<SuperDomRow>> rows;
    // A long ladder cannot run away: at most a row a point of height, and the
    // rows of one screen.
    const std::size_t most = static_cast<std::size_t>(table.height() / rowHeight) + 2 + keep.size();
    rows.reserve(most + 1);
    // Hidden rows do not count towards `most`, yet the loop still ends: each pass raises the
    // price, and a compressed spread is crossed by way of the kept prices.
    while (rows.size() <= most) {
        std::shared_ptr<SuperDomRow>& cached = superDomCache[price];
        if (!cached) {
            cached = makeRow(price);
        }
        // The cache holds the row while it is laid out.
        SuperDomRow* const row = cached.get();
        // Set before `setRowType`, which reads it, just as the boxes further down are set before
        // `hidden`, which asks whether the row has a marker.
        row->isSpread = bothSides && bidInTicks < price && price < askInTicks;
        updateLastTexts(price);
        setRowType(*row, high, low, settlement, prevSettlement);
        const double top = table.bottom() - up - rowHeight;
        row->rowRect = QRectF(table.left(), top, table.width(), rowHeight);
        row->buyRect = QRectF(table.left(), top, buyWidth, rowHeight);
        row->sellRect = QRectF(sellX, top, sellWidth, rowHeight);
        setBox(row->buyOrderBox, boxAt(trading.buyOrderBoxesByTicks, price));
        setBox(row->sellOrderBox, boxAt(trading.sellOrderBoxesByTicks, price));
        setBox(row->buyPositionBox, boxAt(trading.buyPositionBoxesByTicks, price));
        setBox(row->sellPositionBox, boxAt(trading.sellPositionBoxesByTicks, price));

        const bool hidden = view->compressSpread && row->isSpread && !row->hasTradingObjects();
        if (!hidden) {
            rows.push_back(cached);
            up += rowHeight;
        }
        // Rows that fit the height exactly get one more above the edge, since only a larger `up`
        // stops the walk.
        if (up > table.height()) {
            break;
        }
        // With bid 100, ask 110 and kept prices 104, 104 and 107 the walk visits 101, 104, 107 and
        // 110. The first loop drops kept prices at or below the current one, which matters when
        // the walk starts in the middle of the spread; the inner one drops duplicates.
        if (view->compressSpread && row->isSpread) {
            while (keepIndex < keep.size() && keep[keepIndex] <= price) {
                ++keepIndex;
            }
            if (keepIndex < keep.size()) {
                price = keep[keepIndex];
                while (keepIndex < keep.size() && keep[keepIndex] == price) {
                    ++keepIndex;
                }
            } else {
                price = askInTicks;
            }
        } else {
            ++price;
        }
    }
    superDomRows = std::move(rows);

    if (!skipAutocenter && view->autocentring && !superDomRows.empty()) {
        std::optional<std::int64_t> reference;
        if (bothSides) {
            reference = (bidInTicks + askInTicks) / 2;
        } else if (hasPrice(bidInTicks)) {
            reference = bidInTicks;
        } else if (hasPrice(askInTicks)) {
            reference = askInTicks;
        }
        // Centred means in the middle third of the rows: the market does not
        // creep to an edge before the ladder follows it.
        const std::size_t count = superDomRows.size();
        // With 30 rows the margin is 10, so the reference may lie between the prices at index 10
        // and 19. With one or two rows the margin is 0 and both indexes stay valid.
        const std::size_t margin = count / 3;
        if (reference && (*reference < superDomRows[margin]->priceInTicks ||
                          *reference > superDomRows[count - 1 - margin]->priceInTicks)) {
            // May replace `superDomRows` through a nested build; what follows then works on the
            // new rows.
            autocenter(false);
            view->setLayerNeedsDisplay(DepthView::Layer::trading);
        }
    }
    trimCache();
    updateDepthAsync();
    return true;
}

// Sweeps only when the cache has outgrown its allowance, so that an ordinary build does not walk
// it: were `keptScreens` 2, twenty rows would allow 20 * 5 + 16 = 116 entries. Rows at prices with
// a marker survive at any distance, so the cache can stay above the allowance.
void SuperDomSeries::trimCache() {
    if (superDomRows.empty()) {
        return;
    }
    const auto shown = static_cast<std::int64_t>(superDomRows.size());
    if (static_cast<std::int64_t>(superDomCache.size()) <= shown * (2 * keptScreens + 1) + 16) {
        return;
    }
    const std::int64_t lowest = superDomRows.front()->priceInTicks - keptScreens * shown;
    const std::int64_t highest = superDomRows.back()->priceInTicks + keptScreens * shown;
    const SuperDomTradingRenderer& trading = *view_->tradingRenderer;
    const auto holdsMarker = [&](std::int64_t price) {
        for (const auto* table : {&trading.buyOrderBoxesByTicks, &trading.sellOrderBoxesByTicks,
                                  &trading.buyPositionBoxesByTicks, &trading.sellPositionBoxesByTicks}) {
            if (table->count(price) != 0) {
                return true;
            }
        }
        return false;
    };
    for (auto it = superDomCache.begin(); it != superDomCache.end();) {
        const std::int64_t price = it->first;
        if ((price < lowest || price > highest) && !holdsMarker(price)) {
            it = superDomCache.erase(it);
        } else {
            ++it;
        }
    }
}

// Works through on the calling thread before it returns. A missing book is passed on as null
// instead of ending here, so that the sizes of an earlier book are cleared from the rows.
void SuperDomSeries::updateDepthAsync() {
    SuperDOMView* view = view_.data();
    if (view == nullptr || !view->symbol) {
        return;
    }
    std::shared_ptr<const QuoteLevel2Book> book;
    if (view->services().level2Book) {
        book = view->services().level2Book(view->symbol->symbolID());
    }
    applyDepthSizes(book.get());
}

void SuperDomSeries::setSizeStyle(SuperDomRow& row) const {
    const SuperDOMView& view = *view_;
    // With ask 110, 110 and above are ask side, while 109 and the rest of the spread count as bid
    // side. Without an ask price each row is ask side.
    const bool askSide = !hasPrice(askInTicks) || row.priceInTicks >= askInTicks;
    row.sizeAlignment = view.antagonisticSizeBars && askSide ? Qt::AlignRight : Qt::AlignLeft;
    const QColor ink = askSide ? view.askSizeTextColor.currentColor() : view.bidSizeTextColor.currentColor();
    row.sizeBarColor =
        askSide ? view.askSizeBackground.currentColor() : view.bidSizeBackground.currentColor();
    row.attributedSize =
        attributedText(text(NumberFormatting::formatDomQuantity(*view.symbol, false, row.size)), view.rowFont,
                       ink, row.sizeAlignment);
}

// Sums the book's sizes per shown tick, finds the largest sum and gives each shown row its total.
// The sums live either in a flat range of ticks, tried first as the last call left it, or in a map
// when the ticks lie far apart; `flat` says which one the later steps read.
void SuperDomSeries::applyDepthSizes(const QuoteLevel2Book* book) {
    SuperDOMView* view = view_.data();
    if (view == nullptr || !view->account || !view->symbol) {
        return;
    }
    const SymbolInfo& symbol = *view->symbol;
    const std::shared_ptr<const ISpreadLevel> level = symbol.spreadLevel(view->account->accountID);
    const QuoteSnapshot quote = symbol.quote();
    const auto best = [](double price) {
        return std::isnan(price) ? std::nullopt : std::optional<double>(price);
    };
    const std::optional<double> realBid = quote ? best(quote->realBid()) : std::nullopt;
    const std::optional<double> realAsk = quote ? best(quote->realAsk()) : std::nullopt;

    // The totals by row: over a flat range of ticks when the book spans few
    // (as books do), else by price. A book moves little between two applies:
    // the range of the last one, with some room either side, is tried first,
    // each level's total added in as its tick is worked out; a level outside
    // it (or no range yet) makes the range anew from the levels' ticks.
    const std::size_t levels = book != nullptr ? book->asks.size() + book->bids.size() : 0;
    // The tick of a level as the ladder shows it; false without one.
    const auto tickOf = [&](const QuoteLevel2& entry, std::int64_t& whole) {
        // Without a spread level a quote shows its own price.
        const double shown = level ? entry.spreadPrice(symbol, realBid, realAsk, level.get()) : entry.price;
        // Whole (ticksForPrice rounds) or not a number.
        const double ticks = symbol.ticksForPrice(shown);
        // Written as a negated less-than so that NaN is turned away too; a plain >= would let it
        // through to the cast.
        if (!(std::abs(ticks) < kTickLimit)) {
            return false;
        }
        whole = static_cast<std::int64_t>(ticks);
        return true;
    };
    // Suits a book of `count` levels: not many more ticks than levels.
    const auto suits = [](std::uint64_t span, std::size_t count) { return span <= 4 * count + 64; };
    bool flat = false;
    if (book != nullptr && flatSpan_ != 0 && suits(flatSpan_, levels)) {
        // The range is reused but its sums are not: they start from zero each time. `flatHeld_`
        // tells a tick whose sizes add up to 0 from one without a level.
        std::fill(flatTotals_.begin(), flatTotals_.end(), 0);
        std::fill(flatHeld_.begin(), flatHeld_.end(), 0);
        double* totals = flatTotals_.data();
        unsigned char* held = flatHeld_.data();
        const std::int64_t base = flatBase_;
        const std::uint64_t span = flatSpan_;
        flat = true;
        // The levels of one tick come one after the other in a sorted book:
        // their total is run up apart from the vector and stored once the
        // tick changes. Added into the vector at each level, each add would
        // wait for the tick of its level (the call before it) and for the
        // store of the add before it. A run starts from the tick's total so
        // far, so the sums are those of adding level by level.
        std::uint64_t runAt = span;
        double run = 0;
        for (const auto* side : {&book->asks, &book->bids}) {
            for (const QuoteLevel2Ptr& entry : *side) {
                std::int64_t whole = 0;
                if (!entry || !tickOf(*entry, whole)) {
                    continue;
                }
                // Unsigned: a tick far below the range wraps past its end.
                const std::uint64_t at = static_cast<std::uint64_t>(whole) - static_cast<std::uint64_t>(base);
                if (at >= span) {
                    // The sums so far are dropped; the part below counts the whole book again.
                    flat = false;
                    break;
                }
                if (at != runAt) {
                    // `runAt` starts at `span`, an index no level can have, so nothing is stored
                    // before the first run. Sizes 5 and 3 at tick 104 then run up to 8, which is
                    // stored when a level at 105 arrives.
                    if (runAt < span) {
                        totals[runAt] = run;
                        held[runAt] = 1;
                    }
                    runAt = at;
                    run = totals[at];
                }
                run += entry->size;
            }
            if (!flat) {
                break;
            }
        }
        if (flat && runAt < span) {
            totals[runAt] = run;
            held[runAt] = 1;
        }
    }
    std::unordered_map<std::int64_t, double> sparse;
    if (!flat) {
        // Each level's tick, written through a plain pointer with the bounds
        // in locals (members written at each level would be stored and
        // loaded again at the next).
        levelTicks_.resize(levels);
        std::pair<std::int64_t, double>* placed = levelTicks_.data();
        std::int64_t lowest = std::numeric_limits<std::int64_t>::max();
        std::int64_t highest = std::numeric_limits<std::int64_t>::min();
        if (book != nullptr) {
            for (const auto* side : {&book->asks, &book->bids}) {
                for (const QuoteLevel2Ptr& entry : *side) {
                    std::int64_t whole = 0;
                    if (!entry || !tickOf(*entry, whole)) {
                        continue;
                    }
                    lowest = std::min(lowest, whole);
                    highest = std::max(highest, whole);
                    *placed++ = {whole, entry->size};
                }
            }
        }
        // Cuts off the room left by entries that were null or had no tick.
        levelTicks_.resize(static_cast<std::size_t>(placed - levelTicks_.data()));
        // Zero tells the next call that there is no range to try, unless the book proves flat just
        // below.
        flatSpan_ = 0;
        // The empty test comes first: without levels the bounds still hold their starting extremes
        // and their difference would overflow. Ten levels may lie up to 4 * 10 + 64 = 104 ticks
        // apart.
        if (!levelTicks_.empty() && suits(static_cast<std::uint64_t>(highest - lowest), levelTicks_.size())) {
            constexpr std::int64_t room = 32;
            flat = true;
            // Levels from tick 100 to 109 give base 68 and span 74, which covers 68 to 141, so the
            // book may drift 32 ticks either way and still fit the range.
            flatBase_ = lowest - room;
            flatSpan_ = static_cast<std::uint64_t>(highest - lowest) + 1 + 2 * room;
            flatTotals_.assign(flatSpan_, 0);
            flatHeld_.assign(flatSpan_, 0);
            for (const auto& [ticks, size] : levelTicks_) {
                const auto at = static_cast<std::size_t>(ticks - flatBase_);
                flatTotals_[at] += size;
                flatHeld_[at] = 1;
            }
        } else {
            for (const auto& [ticks, size] : levelTicks_) {
                sparse[ticks] += size;
            }
        }
    }
    // The largest total: four running maxima side by side rather than one
    // chain over the range.
    double largest = 0;
    if (flat) {
        const double* totals = flatTotals_.data();
        const std::size_t span = flatTotals_.size();
        std::array<double, 4> most{0, 0, 0, 0};
        std::size_t at = 0;
        for (; at + 4 <= span; at += 4) {
            for (std::size_t lane = 0; lane < 4; ++lane) {
                most[lane] = std::max(most[lane], totals[at + lane]);
            }
        }
        for (; at < span; ++at) {
            most[0] = std::max(most[0], totals[at]);
        }
        largest = std::max({most[0], most[1], most[2], most[3]});
    } else {
        for (const auto& [ticks, total] : sparse) {
            largest = std::max(largest, total);
        }
    }
    // Taken over the whole book, so also from levels that lie outside the rows on screen.
    maxSize = largest;
    // The total at a price; none where the book has no level.
    const auto totalAt = [&](std::int64_t price) -> std::optional<double> {
        if (flat) {
            const std::uint64_t at =
                static_cast<std::uint64_t>(price) - static_cast<std::uint64_t>(flatBase_);
            if (at >= flatSpan_ || !flatHeld_[at]) {
                return std::nullopt;
            }
            return flatTotals_[at];
        }
        const auto found = sparse.find(price);
        return found == sparse.end() ? std::nullopt : std::optional<double>(found->second);
    };
    // Cached rows off screen keep their old sizes; a build that shows them again comes through
    // here afterwards.
    for (const auto& row : superDomRows) {
        const std::optional<double> total = totalAt(row->priceInTicks);
        if (!total) {
            row->size = 0;
            row->attributedSize.reset();
            continue;
        }
        // A change from 12.2 to 12.4 keeps the text, and `size` stays 12.2 as well, so slow growth
        // is measured against the value last shown and takes effect at 12.5.
        if (row->attributedSize && std::round(*total) == std::round(row->size)) {
            continue;
        }
        row->size = *total;
        setSizeStyle(*row);
    }
}

} // namespace quantelo
