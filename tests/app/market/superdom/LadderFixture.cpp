#include "LadderFixture.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "controls/views/Font.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
#include "instruments/QuoteLeve2Group.h"
#include "instruments/QuoteLevel2.h"
#include "market/superdom/SuperDomSeries.h"
#include "market/superdom/SuperDomTableRenderer.h"
#include "support/SymbolBuilder.h"
#include "theme/Colors.h"

namespace quantelo::test {

std::unique_ptr<SuperDOMView> makeLadderView(int width, int height, bool withData, double low, double high,
                                             double last) {
    marketApplication();
    auto view = std::make_unique<SuperDOMView>();
    if (withData) {
        auto instrument = std::make_shared<Instrument>();
        instrument->barType = QuoteBarType::trade;
        instrument->chartBarType = QuoteBarType::trade;
        Quote quote;
        quote.highTrade = high;
        quote.lowTrade = low;
        quote.setLastPrice(last);
        auto symbol = SymbolBuilder()
                          .id(SymbolID(7, 1001))
                          .name("ES")
                          .tickSize(0.25, 2)
                          .instrument(instrument)
                          .shared();
        auto live = std::make_shared<Quote>(quote);
        live->setSymbol(symbol);
        symbol->liveQuote()->publish(live);
        view->symbol = symbol;
        view->account = std::make_shared<Account>();
    }
    view->resize(width, height);
    view->updateAll();
    return view;
}

DepthText ladderText(const QString& text, const QColor& colour) {
    return DepthText(text, Font::face(Font::regularFaceName(), 12), colour, Qt::AlignRight);
}

SuperDomRow& addLadderRow(SuperDOMView& view, std::int64_t priceInTicks) {
    auto& rows = view.series->superDomRows;
    const double top =
        rows.empty() ? view.superDomTableRenderer->rectangle.top() : rows.back()->rowRect.bottom();
    auto row = std::make_shared<SuperDomRow>(priceInTicks);
    row->rowRect = QRectF(0, top, view.width(), view.rowHeight);
    row->attributedPrice =
        ladderText(QString::number(priceInTicks * 0.25, 'f', 2), Colors::shared().tableBlackTextColor());
    rows.push_back(row);
    return *rows.back();
}

void editLadderQuote(SuperDOMView& view, const std::function<void(Quote&)>& edit) {
    const QuoteSnapshot current = view.symbol->quote();
    auto changed = std::make_shared<Quote>(current ? *current : Quote());
    changed->setSymbol(view.symbol);
    edit(*changed);
    view.symbol->liveQuote()->publish(changed);
}

void setLadderBidAsk(SuperDOMView& view, double bidTicks, double askTicks) {
    editLadderQuote(view, [&](Quote& quote) {
        quote.setRealBid(bidTicks < 0 ? Quote::kNaN : bidTicks * 0.25);
        quote.setRealAsk(askTicks < 0 ? Quote::kNaN : askTicks * 0.25);
    });
}

std::shared_ptr<const QuoteLevel2Book> ladderBook(const std::vector<std::pair<double, double>>& bids,
                                                  const std::vector<std::pair<double, double>>& asks) {
    auto book = std::make_shared<QuoteLevel2Book>();
    const auto fill = [](std::vector<QuoteLevel2Ptr>& side,
                         const std::vector<std::pair<double, double>>& levels) {
        for (const auto& [ticks, size] : levels) {
            auto level = std::make_shared<QuoteLevel2>();
            level->price = ticks * 0.25;
            level->size = size;
            side.push_back(level);
        }
    };
    fill(book->bids, bids);
    fill(book->asks, asks);
    return book;
}

} // namespace quantelo::test
