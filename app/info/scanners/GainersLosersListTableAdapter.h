#pragma once

#include "info/scanners/GainersLosersListInfoMaker.h"
#include "info/scanners/ScannerColumn.h"
#include "tables/engine/view/QuickTableAdapter.h"

#include <memory>
#include <vector>

namespace quantelo {

// The columns of a gainers or losers table (the losers' is the secondary
// one): instrument, change in percent, last price, and the exchange the
// rows group by, which the column menu never offers. The panel sets the rows.
class GainersLosersListTableAdapter final : public QuickTableAdapter {
public:
    static constexpr const char* kInstrument = "panel.gainersLosers.instrument";
    static constexpr const char* kChangePercent = "panel.gainersLosers.changePercent";
    static constexpr const char* kLastPrice = "panel.gainersLosers.lastPrice";
    static constexpr const char* kExchange = "panel.gainersLosers.exchange";

    GainersLosersListTableAdapter(ScannerCellServices services, bool isSecondary);

    void createColumns() override;

    // The columns as data, over the info maker.
    static std::vector<ScannerColumn> columns(const std::shared_ptr<const GainersLosersListInfoMaker>& maker);

    const std::shared_ptr<const GainersLosersListInfoMaker>& gainersLosersListInfoMaker() const {
        return gainersLosersListInfoMaker_;
    }

private:
    std::shared_ptr<const GainersLosersListInfoMaker> gainersLosersListInfoMaker_;
};

} // namespace quantelo
