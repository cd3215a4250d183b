#pragma once

#include <QColor>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace quantelo {

class SymbolInfo;

// One broker's sums of the trades it bought and sold of one instrument in
// one period, as the aggressor balance panel counts them. The panel writes
// the figures under its lock on its own queues; the rows and views read
// them under the same lock.
class AggressorObject {
public:
    // What the data table's totals row sums (only that row's object).
    double sumTotalQty = 0;
    double sumTotalVolume = 0;
    std::shared_ptr<const SymbolInfo> symbol;
    bool isChecked = false;
    // The broker's source id: the object's key among the panel's objects.
    std::int16_t brokerID = 0;
    // The source's external id: what a check is kept under across loads.
    std::string extBrokerID;
    // The source's name; "other" when the source is unknown.
    std::string brokerName;
    // Shares of all traded money in percent (the total one of twice that);
    // NaN while nothing was counted.
    double buyerPercents = 0;
    double sellerPercents = 0;
    double totalPercents = 0;
    double buyerQty = 0;
    double sellerQty = 0;
    // The sums of price × size of the bought and of the sold trades.
    double buyerPriceToSizeSum = 0;
    double sellerPriceToSizeSum = 0;
    // Set exactly while the broker is checked.
    std::optional<QColor> color;

    // What turns a sum of price × size into money: the default tick group's
    // tick cost per tick size for a spread bet, and for futures, equity
    // CFDs, options, forwards and crypto not quoted in lots; otherwise, and
    // without an instrument or a default tick group, 1.
    double volumeMultiplier() const;
    // The average price of the side with the larger money volume (the
    // bought side on a tie); NaN when that side has no quantity.
    double balanceMidPrice() const;

    // The share a diagram column is ordered by.
    enum class Share { buyers, sellers, total };
    double share(Share which) const;
    // Largest first by the share, or by bought less sold quantity; equal
    // keys keep their order.
    static void sortByShare(std::vector<AggressorObject>& objects, Share which);
    static void sortByBalance(std::vector<AggressorObject>& objects);
};

} // namespace quantelo
