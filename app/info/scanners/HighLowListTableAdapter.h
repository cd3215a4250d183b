#pragma once

#include "info/scanners/HighLowListInfoMaker.h"
#include "info/scanners/ScannerColumn.h"
#include "tables/engine/view/QuickTableAdapter.h"

#include <memory>
#include <vector>

namespace quantelo {

// The columns of a lows or highs table (the highs' is the secondary one):
// symbol, change, change in percent, price, time, volume and exchange, the
// last three but time hidden at first and offered in the column menu. The
// panel sets the rows.
class HighLowListTableAdapter final : public QuickTableAdapter {
public:
    static constexpr const char* kSymbol = "panel.highLowList.symbol";
    static constexpr const char* kChange = "panel.highLowList.change";
    static constexpr const char* kChangePercent = "panel.highLowList.changePercent";
    static constexpr const char* kPrice = "panel.highLowList.price";
    static constexpr const char* kTime = "panel.highLowList.time";
    static constexpr const char* kVolume = "panel.highLowList.volume";
    static constexpr const char* kExchange = "panel.highLowList.exchange";

    HighLowListTableAdapter(ScannerCellServices services, bool isSecondary);

    void createColumns() override;

    static std::vector<ScannerColumn> columns(const std::shared_ptr<const HighLowListInfoMaker>& maker);

    const std::shared_ptr<const HighLowListInfoMaker>& highLowListInfoMaker() const {
        return highLowListInfoMaker_;
    }

private:
    std::shared_ptr<const HighLowListInfoMaker> highLowListInfoMaker_;
};

} // namespace quantelo
