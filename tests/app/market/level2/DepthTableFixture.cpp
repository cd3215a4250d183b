/*
 * Stands up a Level 2 view with known levels and fixed geometry and renders its table into an
 * image, so that tests can compare pixels. Levels given to setLevels pass through depthLevel and
 * depthBook into the series' values, rebuild turns them into rows, and draw paints what the last
 * rebuild left. The helpers at the end read colours and ink from such an image.
 */
#include "DepthTableFixture.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "instruments/Instrument.h"
#include "instruments/QuoteLevel2.h"
#include "market/level2/MDOrderObject.h"
#include "market/level2/MarketDepthRow.h"
#include "market/level2/MarketDepthSeries.h"
#include "market/level2/MarketDepthTableRenderer.h"
#include "support/SymbolBuilder.h"

#include <QPainter>

#include <cstdlib>

namespace quantelo::test {

MDObject depthLevel(const DepthLevel& made) {
    auto quote = std::make_shared<QuoteLevel2>();
    quote->price = made.price;
    quote->size = made.size;
    quote->source = made.source;
    // The id joins source and price, so NYSE at 100 becomes "NYSE100.000000"; two levels with the
    // same source and price share an id.
    quote->quoteID = made.source + std::to_string(made.price);
    quote->date = made.date;
    MDObject level = made.own ? MDOrderObject(quote, *made.own) : MDObject(quote);
    // No book refresh computes these levels, so the result fields are filled by hand. The total is
    // the level's own size, not a running sum: sizes 5 and 3 give totals 5 and 3, not 5 and 8.
    level.price = made.price;
    level.size = made.size;
    level.totalSize = made.size;
    level.date = made.date;
    level.priceLevel = made.priceLevel;
    return level;
}

std::shared_ptr<const MDBookResult> depthBook(std::vector<MDObject> bids, std::vector<MDObject> asks) {
    auto book = std::make_shared<MDBookResult>();
    book->bids = std::move(bids);
    book->asks = std::move(asks);
    return book;
}

DepthTableFixture::DepthTableFixture(std::vector<MarketDepthInfoData> forbidden) {
    marketApplication();
    view = std::make_unique<MarketDepthView>(std::move(forbidden));
    auto instrument = std::make_shared<Instrument>();
    instrument->exp2 = "USD";
    instrument->quoteAssetPrecision = 2;
    view->symbol = SymbolBuilder().id(SymbolID(1, 2001)).instrument(instrument).tickSize(0.25, 2).shared();
    view->account = std::make_shared<Account>();
    view->allowPriceColumn = view->allowSizeColumn = view->_allowSourceColumn = true;
    view->createColumns();
    view->resize(400, 220);
    view->series->currentLocale = "en_US";
    rebuild();
}

void DepthTableFixture::setLevels(std::vector<DepthLevel> bids, std::vector<DepthLevel> asks) {
    std::vector<MDObject> bidLevels;
    std::vector<MDObject> askLevels;
    for (const DepthLevel& level : bids) {
        bidLevels.push_back(depthLevel(level));
    }
    for (const DepthLevel& level : asks) {
        askLevels.push_back(depthLevel(level));
    }
    view->series->values = depthBook(std::move(bidLevels), std::move(askLevels));
    rebuild();
}

void DepthTableFixture::rebuild() {
    view->calculateLayout();
    // Set after calculateLayout, which would otherwise replace them with heights measured from the
    // fonts. The body's 200 pixels then hold ten rows of 20 on every machine.
    view->headerHeight = 20;
    view->rowHeight = 20;
    view->marketDepthTableRenderer->rectangle = QRectF(0, 20, 400, 200);
    view->series->buildRows();
}

QImage DepthTableFixture::draw() const {
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    view->marketDepthTableRenderer->draw(painter);
    // Painting must end before the image is handed out.
    painter.end();
    return image;
}

const MarketDepthRow& DepthTableFixture::bidRow(std::size_t index) const {
    return *view->series->mdRowsBid.at(index);
}

const MarketDepthRow& DepthTableFixture::askRow(std::size_t index) const {
    return *view->series->mdRowsAsk.at(index);
}

bool near(QRgb pixel, const QColor& color, int step) {
    const QColor seen = QColor::fromRgba(pixel);
    return std::abs(seen.red() - color.red()) <= step && std::abs(seen.green() - color.green()) <= step &&
           std::abs(seen.blue() - color.blue()) <= step && std::abs(seen.alpha() - color.alpha()) <= step;
}

int inkIn(const QImage& image, const QRectF& box, const QColor& background) {
    int count = 0;
    // Widens a fractional box to whole pixels, so 10.5 to 20.2 covers columns 10 to 20, and clips
    // it to the image; a box wholly outside counts zero.
    const QRect pixels = box.toAlignedRect().intersected(image.rect());
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            // The wide step of 24 keeps faint edge smoothing from counting as ink.
            if (!near(image.pixel(x, y), background, 24)) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace quantelo::test
