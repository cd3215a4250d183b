#include "LadderFixture.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "controls/views/Font.h"
#include "instruments/Instrument.h"
#include "instruments/Quote.h"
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

} // namespace quantelo::test
