#pragma once

#include "market/depth/DepthText.h"

#include <QPointer>

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class SuperDOMView;
class SuperDomRow;

// The ladder model of a SuperDOM view: its price rows top to bottom and the
// last price with its texts. Main thread only.
class SuperDomSeries {
public:
    // The price in ticks that stands for no price.
    static constexpr std::int64_t noPrice = std::numeric_limits<std::int64_t>::min();

    explicit SuperDomSeries(SuperDOMView* view);

    std::vector<std::shared_ptr<SuperDomRow>> superDomRows;
    std::int64_t lastInTicks = noPrice;
    std::optional<DepthText> lastAttributedString;
    std::optional<DepthText> lastAttributedStringShort;
    std::optional<DepthText> lastAttributedStringLittle;
    // The rows scrolled so far (a fraction of rows; positive up).
    double scrolledRows = 0;

    // Moves the ladder by a fraction of rows.
    void scrollBy(double rows);
    // Builds the rows again; true when they changed.
    bool rebuildRows(bool center);
    void clear(bool center);

private:
    QPointer<SuperDOMView> view_;
};

} // namespace quantelo
