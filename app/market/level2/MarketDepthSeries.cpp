/*
 * Turns a published book and a scroll position into laid-out rows with finished texts. buildRows
 * checks what it needs, then buildSide picks the window of levels for each side and makes one
 * MarketDepthRow per level, with the texts and rectangles of its cells. New levels or a new scroll
 * position change nothing in mdRowsBid and mdRowsAsk until buildRows runs again. Both sides share
 * the one scroll position, which counts rows. With a test object on the view, a build ends in a
 * snapshot of the rows.
 */
#include "market/level2/MarketDepthSeries.h"

#include "foundation/dates/FormatType.h"
#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/Instrument.h"
#include "instruments/QuoteLevel2.h"
#include "instruments/SymbolInfo.h"
#include "market/depth/MarketDepthFormatDefaults.h"
#include "market/level2/MDBookResult.h"
#include "market/level2/MDObject.h"
#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "market/level2/MarketDepthView.h"
#include "tables/engine/model/CustomColumnItem.h"
#include "theme/Colors.h"
#include "workspace/records/MarketDepthTestObject.h"

#include <QAbstractButton>

#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <optional>

namespace quantelo {

namespace {

using DepthColumnKind = MarketDepthInfoData;

std::optional<std::string> formatLocaleOf(const MarketDepthSeries& series) {
    if (!series.commonSettings) {
        return series.currentLocale;
    }
    return marketDepthFormatLocale(*series.commonSettings, series.currentLocale);
}

} // namespace

// The time texts of one row build, by the whole second they show: the time
// column shows seconds, and the levels of a book mostly changed within a few
// of them, so most rows find their text made (the application's formatter
// is the dearest part of a row). A few entries, each kept for one second;
// a build starts with none, so a changed time zone or locale is taken up by
// the next build.
class MarketDepthSeries::TimeTexts {
public:
    // Finds the second's slot and makes the text only if the slot holds another second. For -1 the
    // quotient is 0 and the remainder negative, so the time belongs to second -1; plain division
    // would merge it with second 0. The returned reference is good until a later call reuses the
    // slot, so it has to be copied, as put does by taking its text by value.
    const QString& text(std::int64_t milliseconds) {
        // The second the time falls in, also before 1970.
        const std::int64_t second = milliseconds / 1000 - (milliseconds % 1000 < 0 ? 1 : 0);
        // The cast to unsigned keeps the index within the array for negative seconds: -1 lands in
        // slot 15. Seconds 16 apart share a slot and replace each other.
        Entry& entry = entries_[static_cast<std::uint64_t>(second) % entries_.size()];
        // A fresh entry already has second 0, so without the flag the first second of 1970 would
        // be answered with an empty text.
        if (!entry.made || entry.second != second) {
            entry.text = QString::fromStdString(
                FormatType::mediumTimeString(Date(std::chrono::milliseconds(milliseconds))));
            entry.second = second;
            entry.made = true;
        }
        return entry.text;
    }

private:
    struct Entry {
        bool made = false;
        std::int64_t second = 0;
        QString text;
    };
    std::array<Entry, 16> entries_;
};

MarketDepthSeries::MarketDepthSeries(MarketDepthView* mdView)
    : textColor(Colors::shared().textFieldTextColor()), currentLocale(SystemLocale::identifier()),
      mdView_(mdView) {
    if (mdView) {
        textColor = mdView->textColor;
    }
}

MarketDepthSeries::~MarketDepthSeries() = default;

// The static empty list lets callers take a reference without a book. A reference into a book
// lasts only as long as that result is held, so it must not be kept across a change of values.
const std::vector<MDObject>& MarketDepthSeries::valuesArrayBid() const {
    static const std::vector<MDObject> none;
    return values ? values->bids : none;
}

const std::vector<MDObject>& MarketDepthSeries::valuesArrayAsk() const {
    static const std::vector<MDObject> none;
    return values ? values->asks : none;
}

// With 400 points below the header, rows of 20 and 100 levels on the longer side, 20 rows are
// visible and a request for 90 is stored as 80. A book shorter than the visible rows goes back to
// 0. Without a view the old position stays. The limit is applied at the time of the write only, so
// a book that shrinks later leaves the stored position alone until the next write.
void MarketDepthSeries::setStartRowNum(double value) {
    const MarketDepthView* view = mdView();
    if (!view) {
        return;
    }
    const double visible =
        view->rowHeight > 0 ? (view->layerFrame.height() - view->headerHeight) / view->rowHeight : 0;
    const auto longest = static_cast<double>(std::max(valuesArrayBid().size(), valuesArrayAsk().size()));
    if (value < 0 || visible > longest) {
        startRowNum_ = 0;
    } else if (visible + value > longest) {
        startRowNum_ = longest - visible;
    } else {
        startRowNum_ = value;
    }
}

// The size mode chooses both the value and its decimals: with a lot size of 100, a size of 250
// becomes 2.5 lots and takes the lot step's decimals, unless roundSizePrecision puts sizePrecision
// in their place. The table renderer matches its volume rules against this text, so a change of
// format can change which rule applies.
std::string MarketDepthSeries::sizeText(double size) const {
    const MarketDepthView* view = mdView();
    if (!view || !view->symbol || size < 0 || std::isnan(size)) {
        return {};
    }
    const SymbolInfo& symbol = *view->symbol;
    const std::optional<std::string> locale = formatLocaleOf(*this);
    double value = size;
    int decimals = roundSizePrecision ? sizePrecision : symbol.qtyStepPrecision();
    // A lot size of 0 falls back to plain units, which avoids the division.
    if (showSizeInLots && symbol.isLotBased() && symbol.lotSizeDoubleValue() != 0) {
        value = size / symbol.lotSizeDoubleValue();
        decimals = roundSizePrecision ? sizePrecision : symbol.lotStepPrecision();
    }
    return NumberFormatting::formatDouble(value, decimals, decimals, locale);
}

// Both sides are laid out into local lists that replace the members at the end, so a refused build
// leaves the former rows whole. The sides share one TimeTexts, since bids and asks often fall in
// the same seconds.
bool MarketDepthSeries::buildRows() {
    MarketDepthView* view = mdView();
    if (!view || !view->account || !view->symbol || !view->symbol->instrument() || view->rowHeight <= 0 ||
        !view->marketDepthTableRenderer) {
        return false;
    }
    // Taken from the whole layer, header included, so it can exceed the rows seen below the
    // header: 420 / 20 gives 21 where a header of 20 leaves room for 20.
    availableRowsCount = static_cast<std::int64_t>(std::floor(view->layerFrame.height() / view->rowHeight));
    const double top = view->marketDepthTableRenderer->rectangle.top();
    std::vector<std::shared_ptr<MarketDepthRow>> bids;
    std::vector<std::shared_ptr<MarketDepthRow>> asks;
    TimeTexts times;
    buildSide(valuesArrayBid(), true, top, bids, currentRowBid, times);
    buildSide(valuesArrayAsk(), false, top, asks, currentRowAsk, times);
    mdRowsBid = std::move(bids);
    mdRowsAsk = std::move(asks);
    // Comes after the two moves, since the snapshot reads the member lists.
    if (view->marketDepthTestObject) {
        fillSnapshot();
    }
    return true;
}

// Needs a view, a symbol and a table renderer, which buildRows has checked. Only levels that reach
// the window become rows, so the cost follows the view's height and not the depth of the book.
void MarketDepthSeries::buildSide(const std::vector<MDObject>& levels, bool isBid, double top,
                                  std::vector<std::shared_ptr<MarketDepthRow>>& rows,
                                  std::int64_t& currentRow, TimeTexts& times) const {
    const MarketDepthView& view = *mdView();
    const SymbolInfo& symbol = *view.symbol;
    const double rowHeight = view.rowHeight;
    const auto count = static_cast<std::int64_t>(levels.size());
    // On a long side, start row 12.25 with rows of 20 gives first 12 and a y 5 above the table's
    // top. A side too short for the window starts from its first level whatever the scroll
    // position: 10 levels with 21 available rows make last -12, which becomes 0.
    auto first = static_cast<std::int64_t>(std::floor(startRowNum_));
    const std::int64_t last = count - availableRowsCount - 1;
    if (last < first) {
        first = std::max<std::int64_t>(last, 0);
    }
    currentRow = first;
    // Rows run down from the table's top; a fractional scroll position moves
    // them up by that part of a row.
    double y = top + rowHeight * (static_cast<double>(first) - startRowNum_);
    // A window held back from the scroll position (a short side) starts at
    // the table's top rather than out of sight above it.
    if (y < top - rowHeight) {
        y = top;
    }
    // Rounded once, for the first row; the later ones add rowHeight to it, so rounding cannot open
    // gaps between neighbours.
    y = std::round(y);
    const double bottom = view.layerFrame.height();
    const std::optional<std::string> locale = formatLocaleOf(*this);
    const QString auctionLabel = QString::fromStdString(localized("panel.marketDepth.aucPrice"));
    const QString nothing = QString::fromStdString(localized("nothing"));
    const bool bySource = view.coloringMethod == ColoringMethod::bySourceAndVolume;
    const std::shared_ptr<const Instrument>& instrument = symbol.instrument();
    const int counterDecimals = instrument ? instrument->quoteAssetPrecision : 2;
    const auto column = [&](DepthColumnKind kind) {
        return isBid ? view.bidColumn(kind) : view.askColumn(kind);
    };
    const auto priceText = [&](double price) {
        return QString::fromStdString(
            symbol.formatPrice(price, true, true, locale, false, CurrencySymbolFormat::full));
    };
    const auto amountText = [&](double value) {
        return QString::fromStdString(
            NumberFormatting::formatDouble(value, counterDecimals, counterDecimals, locale));
    };
    const double rowX = isBid ? view.marketDepthTableRenderer->rectangle.left()
                              : view.marketDepthTableRenderer->rectangle.width() / 2;
    const double rowWidth = view.marketDepthTableRenderer->rectangle.width() / 2;
    // A cell's text as mutableAttributedText makes it (left-aligned, in the
    // row's face and colour), made in its place in the row: a row build
    // makes over a thousand, and a text moved into place copies its face.
    const auto put = [&](FlatHashMap<std::string, DepthText>& texts, const std::string& key, QString text) {
        texts.try_emplace(key, std::move(text), view.rowFont, textColor, Qt::AlignLeft);
    };

    std::int64_t index = first;
    // A row whose top is still on the layer is laid out even if its lower part is cut off.
    while (index < count && y <= bottom) {
        const MDObject& level = levels[static_cast<std::size_t>(index)];
        const QuoteLevel2* quote = level.quote.get();
        auto row = std::make_shared<MarketDepthRow>(index);
        row->priceValue = level.price;
        row->sizeValue = level.size;
        row->priceLevel = level.priceLevel;
        row->sequenceNumber = index;
        row->timeStamp = level.date;
        row->createdFromOrder = level.createdFromOrder;
        if (level.createdFromOrder) {
            row->orderType = level.orderType;
        }
        const bool own = level.createdFromOrder;
        auto& texts = row->attributedStrings;
        // Room for a text of each of the ten column kinds.
        texts.reserve(10);
        if (view.allowTimeColumn) {
            put(texts, row->time, times.text(level.date));
        }
        if (view.allowPriceColumn) {
            QString text;
            // The auction test comes first, so an indicative auction price gets its label even if
            // it would also count as forbidden.
            if (level.isIndicativeAuctionPrice()) {
                text = priceText(level.price) + QLatin1Char(' ') + auctionLabel;
            } else if (level.isForbiddenPrice() || std::isnan(level.price)) {
                text = QStringLiteral("-");
            } else {
                text = priceText(level.price);
            }
            put(texts, row->price, text);
        }
        // Colouring by source and volume compares its rules with the size and source texts, so
        // both are made even while their columns are hidden; drawRowTexts leaves them out by its
        // own shown flag.
        if (view.allowSizeColumn || bySource) {
            put(texts, row->size, QString::fromStdString(sizeText(level.size)));
        }
        if (view.allowSourceColumn() || bySource) {
            put(texts, row->source, quote ? QString::fromStdString(quote->source) : QString());
        }
        if (view.allowMpidColumn) {
            put(texts, row->mpid,
                own ? QStringLiteral("-") : (quote ? QString::fromStdString(quote->quoteID) : QString()));
        }
        if (view.allowTotalSizeColumn) {
            put(texts, row->totalSize, own ? nothing : QString::fromStdString(sizeText(level.totalSize)));
        }
        if (view.allowVwapColumn) {
            put(texts, row->vwap, priceText(level.vwap));
        }
        if (view.allowCounterCcyValueColumn) {
            put(texts, row->counterCcy, own ? QStringLiteral("-") : amountText(level.counterCcyValue));
        }
        if (view.allowCounterCcyTotalValueColumn) {
            put(texts, row->counterCcyTotal, own ? QStringLiteral("-") : amountText(level.counterCcyTotal));
        }
        if (view.allowNumberOfOrdersColumn) {
            put(texts, row->numberOfOrders, QString::number(quote ? quote->numberOfOrders : 0));
        }
        row->rowRect = QRectF(rowX, y, rowWidth, rowHeight);
        // A hidden or absent column gets width 0, which fillRowCells passes over, but it still has
        // an x: the column's own, or the row's left edge without a column.
        const auto cell = [&](DepthColumnKind kind, bool allowed) {
            const auto item = column(kind);
            const double x = item ? item->rect.left() : rowX;
            return QRectF(x, y, allowed && item ? item->width : 0, rowHeight);
        };
        row->timeRect = cell(DepthColumnKind::time, view.allowTimeColumn);
        row->priceRect = cell(DepthColumnKind::price, view.allowPriceColumn);
        row->sizeRect = cell(DepthColumnKind::size, view.allowSizeColumn);
        row->sourceRect = cell(DepthColumnKind::source, view.allowSourceColumn());
        row->mpidRect = cell(DepthColumnKind::mpid, view.allowMpidColumn);
        row->totalSizeRect = cell(DepthColumnKind::totalSize, view.allowTotalSizeColumn);
        row->vwapRect = cell(DepthColumnKind::vwap, view.allowVwapColumn);
        row->counterCcyValueRect = cell(DepthColumnKind::counterValue, view.allowCounterCcyValueColumn);
        row->counterCcyTotalValueRect =
            cell(DepthColumnKind::counterTotalValue, view.allowCounterCcyTotalValueColumn);
        row->numberOfOrdersRect = cell(DepthColumnKind::numberOfOrders, view.allowNumberOfOrdersColumn);
        rows.push_back(std::move(row));
        y += rowHeight;
        ++index;
    }
    currentRow = index;
}

namespace {

// The key of a kind's text in a row.
const std::string& rowKeyOf(const MarketDepthRow& row, DepthColumnKind kind) {
    // The result refers into the row and is good as long as the row lives. The switch has no
    // default, so a compiler can warn about a new kind that lacks its key; the last return only
    // serves a value outside the enumeration.
    switch (kind) {
    case DepthColumnKind::time: return row.time;
    case DepthColumnKind::price: return row.price;
    case DepthColumnKind::size: return row.size;
    case DepthColumnKind::source: return row.source;
    case DepthColumnKind::mpid: return row.mpid;
    case DepthColumnKind::totalSize: return row.totalSize;
    case DepthColumnKind::vwap: return row.vwap;
    case DepthColumnKind::counterValue: return row.counterCcy;
    case DepthColumnKind::counterTotalValue: return row.counterCcyTotal;
    case DepthColumnKind::numberOfOrders: return row.numberOfOrders;
    }
    return row.price;
}

} // namespace

std::vector<TableTestColumn> MarketDepthSeries::snapshotColumns(bool isBid) const {
    std::vector<TableTestColumn> columns;
    const MarketDepthView* view = mdView();
    if (!view) {
        return columns;
    }
    // Has to walk the same list that fillSnapshot takes its kinds from, or headings and cells
    // would no longer line up.
    for (const auto& item : isBid ? view->columnsBid : view->columnsAsk) {
        columns.push_back({item->title, item->rect.left(), item->rect.width()});
    }
    return columns;
}

void MarketDepthSeries::fillSnapshot() const {
    // buildRows calls this only with a view and a test object, so neither is tested again.
    MarketDepthView* view = mdView();
    const auto side = [&](const std::vector<std::shared_ptr<MarketDepthRow>>& rows, bool isBid) {
        // The shown columns left to right, each row's texts in that order.
        std::vector<DepthColumnKind> kinds;
        for (const auto& item : isBid ? view->columnsBid : view->columnsAsk) {
            // The kind is recovered from the column's identifier; one that names no kind is
            // reported with the price text.
            const auto kind = fromRawValue<DepthColumnKind>(rawValueForCaptionKey(item->identifier));
            kinds.push_back(kind.value_or(DepthColumnKind::price));
        }
        std::vector<TableTestRow> drawnRows;
        for (const auto& row : rows) {
            TableTestRow drawn;
            drawn.y = row->rowRect.top();
            drawn.height = view->rowHeight;
            for (const DepthColumnKind kind : kinds) {
                const auto text = row->attributedStrings.find(rowKeyOf(*row, kind));
                // A missing text still adds an empty cell, which keeps the later cells under their
                // columns.
                drawn.cells.push_back({text == row->attributedStrings.end()
                                           ? std::string()
                                           : text->second.text().toStdString()});
            }
            drawnRows.push_back(std::move(drawn));
        }
        MarketDepthTestTable table;
        table.update(snapshotColumns(isBid), std::move(drawnRows));
        return table;
    };
    view->marketDepthTestObject->setTables(side(mdRowsBid, true), side(mdRowsAsk, false));
    const std::string json = view->marketDepthTestObject->toJsonString();
    // The hidden button's accessible description carries the text (Qt
    // widgets have no accessible value).
    for (auto* button : view->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        button->setAccessibleDescription(QString::fromStdString(json));
    }
}

} // namespace quantelo
