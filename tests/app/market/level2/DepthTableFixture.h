#pragma once

// A Level 2 view of 400 x 220 (a 20 high header, rows of 20) with the price,
// size and source kinds on each half, an instrument quoted in USD with a
// quarter tick, and levels made to order; the table is drawn into an image
// the tests read pixels from.

#include "market/level2/MDBookResult.h"
#include "market/level2/MDObject.h"
#include "market/level2/MarketDepthView.h"
#include "protocol/OrderEnums.h"

#include <QImage>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {
class MarketDepthRow;
}

namespace quantelo::test {

struct DepthLevel {
    explicit DepthLevel(double levelPrice, double levelSize = 1) : price(levelPrice), size(levelSize) {}
    DepthLevel& from(std::string name) {
        source = std::move(name);
        return *this;
    }
    DepthLevel& ownOrder(OrderType type) {
        own = type;
        return *this;
    }
    DepthLevel& tier(std::int64_t level) {
        priceLevel = level;
        return *this;
    }
    DepthLevel& updated(std::int64_t stamp) {
        date = stamp;
        return *this;
    }

    double price = 100;
    double size = 1;
    std::string source = "NYSE";
    std::int64_t date = 1000;
    std::int64_t priceLevel = 0;
    // An own order of this type.
    std::optional<OrderType> own;
};

MDObject depthLevel(const DepthLevel& made);
// A published book of the levels, as the view receives it.
std::shared_ptr<const MDBookResult> depthBook(std::vector<MDObject> bids, std::vector<MDObject> asks = {});

struct DepthTableFixture {
    explicit DepthTableFixture(std::vector<MarketDepthInfoData> forbidden = {});

    std::unique_ptr<MarketDepthView> view;

    // The levels of each side become the rows.
    void setLevels(std::vector<DepthLevel> bids, std::vector<DepthLevel> asks);
    // Lays the rows out again (after a change of flags or columns).
    void rebuild();
    // The table body drawn on a transparent image of the view's size.
    QImage draw() const;
    const MarketDepthRow& bidRow(std::size_t index) const;
    const MarketDepthRow& askRow(std::size_t index) const;
};

// Whether a pixel holds the colour, within a step per channel.
bool near(QRgb pixel, const QColor& color, int step = 3);
// The number of pixels in the rectangle (of the image) that differ from the colour.
int inkIn(const QImage& image, const QRectF& box, const QColor& background);

} // namespace quantelo::test
