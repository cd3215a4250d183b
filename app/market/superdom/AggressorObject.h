#pragma once

#include <memory>
#include <string>

namespace quantelo {

class SymbolInfo;

// One broker's sums of the trades it took the aggressive side of, for one
// instrument and period, as the aggressor balance panel counts them; its
// rows read them through this. Main thread.
class AggressorObject {
public:
    virtual ~AggressorObject() = default;

    virtual std::shared_ptr<const SymbolInfo> symbol() const = 0;
    virtual bool isChecked() const = 0;
    virtual std::string brokerName() const = 0;
    virtual std::string extBrokerID() const = 0;
    virtual double sumTotalQty() const = 0;
    virtual double sumTotalVolume() const = 0;
    virtual double buyerPercents() const = 0;
    virtual double sellerPercents() const = 0;
    virtual double totalPercents() const = 0;
    virtual double buyerQty() const = 0;
    virtual double sellerQty() const = 0;
    // The sums of price × size of the buyers' and the sellers' trades.
    virtual double buyerPriceToSizeSum() const = 0;
    virtual double sellerPriceToSizeSum() const = 0;
    // What turns a sum of price × size into money.
    virtual double volumeMultiplier() const = 0;
    // The average price of the side with the larger money volume.
    virtual double balanceMidPrice() const = 0;
};

} // namespace quantelo
