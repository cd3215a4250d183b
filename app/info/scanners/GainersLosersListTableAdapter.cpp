/*
 * Describes the four columns shared by the gainers and the losers table and registers them in the
 * adapter's dictionary. Each column pairs its layout flags with a function that makes the cell's
 * text from a result, and the two numeric ones add a function returning the raw number.
 */
#include "info/scanners/GainersLosersListTableAdapter.h"

#include "info/scanners/GainersLosersRowItem.h"

namespace quantelo {

GainersLosersListTableAdapter::GainersLosersListTableAdapter(ScannerCellServices services, bool secondary)
    : QuickTableAdapter(secondary),
      gainersLosersListInfoMaker_(std::make_shared<GainersLosersListInfoMaker>(std::move(services))) {}

// The cell functions capture the maker as a raw pointer, so it must outlive the columns made here.
std::vector<ScannerColumn>
GainersLosersListTableAdapter::columns(const std::shared_ptr<const GainersLosersListInfoMaker>& maker) {
    const GainersLosersListInfoMaker* m = maker.get();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    using Kind = ScannerColumn::Kind;
    return {
        {kInstrument, Kind::plain, right, ColumnFilterType::none, false, true, false,
         [m](const AlgorithmInfo& info) { return m->instrumentName(info); }, nullptr},
        {kChangePercent, Kind::decimal, right, ColumnFilterType::none, false, true, false,
         [m](const AlgorithmInfo& info) { return std::optional<std::string>(m->changeInPercent(info)); },
         [](const AlgorithmInfo& info) { return info.changeInPercent; }},
        {kLastPrice, Kind::plain, right, ColumnFilterType::none, false, true, false,
         [m](const AlgorithmInfo& info) { return std::optional<std::string>(m->lastPrice(info)); },
         [](const AlgorithmInfo& info) { return info.lastPrice; }},
        // Read directly: the rows group by it.
        {kExchange, Kind::plain, left, ColumnFilterType::none, true, false, true,
         [](const AlgorithmInfo& info) { return std::optional<std::string>(info.mdExchangeName); }, nullptr},
    };
}

// Passes the maker along with the columns whose functions point into it; the adapter itself holds
// a share of it too.
void GainersLosersListTableAdapter::createColumns() {
    appendScannerColumns<GainersLosersRowItem>(columnsDictionary, columns(gainersLosersListInfoMaker_),
                                               isSecondary, gainersLosersListInfoMaker_);
}

} // namespace quantelo
