/*
 * Describes the columns of a low or high table and registers them with the table engine. The
 * static columns() pairs each key with functions that read one AlgorithmInfo, and createColumns()
 * enters them in columnsDictionary for HighLowListRowItem rows. One HighLowListInfoMaker, made in
 * the constructor, formats the cell texts except the exchange, which is read from the result
 * directly.
 */
#include "info/scanners/HighLowListTableAdapter.h"

#include "info/scanners/HighLowListRowItem.h"

namespace quantelo {

HighLowListTableAdapter::HighLowListTableAdapter(ScannerCellServices services, bool secondary)
    : QuickTableAdapter(secondary),
      highLowListInfoMaker_(std::make_shared<HighLowListInfoMaker>(std::move(services))) {}

std::vector<ScannerColumn>
HighLowListTableAdapter::columns(const std::shared_ptr<const HighLowListInfoMaker>& maker) {
    // The readers below keep this raw pointer, so the maker must live as long as the columns do.
    const HighLowListInfoMaker* m = maker.get();
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment left = Qt::AlignLeft | Qt::AlignVCenter;
    using Kind = ScannerColumn::Kind;
    // Turns a maker method that returns a plain string into a reader with an optional result.
    // symbol() and volume() return an optional themselves and are called directly.
    const auto text = [](std::string (HighLowListInfoMaker::*read)(const AlgorithmInfo&) const,
                         const HighLowListInfoMaker* maker) {
        return [read, maker](const AlgorithmInfo& info) {
            return std::optional<std::string>((maker->*read)(info));
        };
    };
    // The last entry reads the bare number behind a formatted text; symbol, time and exchange have
    // none.
    return {
        {kSymbol, Kind::symbol, right, ColumnFilterType::simple, false, true, false,
         [m](const AlgorithmInfo& info) { return m->symbol(info); }, nullptr},
        {kChange, Kind::plain, right, ColumnFilterType::value, false, true, false,
         text(&HighLowListInfoMaker::change, m),
         [](const AlgorithmInfo& info) { return info.absoluteChange; }},
        {kChangePercent, Kind::plain, right, ColumnFilterType::value, true, true, false,
         text(&HighLowListInfoMaker::changePercent, m),
         [](const AlgorithmInfo& info) { return info.changeInPercent; }},
        {kPrice, Kind::plain, right, ColumnFilterType::value, false, true, false,
         text(&HighLowListInfoMaker::price, m), [](const AlgorithmInfo& info) { return info.lastPrice; }},
        {kTime, Kind::plain, left, ColumnFilterType::time, false, true, false,
         text(&HighLowListInfoMaker::time, m), nullptr},
        {kVolume, Kind::plain, right, ColumnFilterType::value, true, true, false,
         [m](const AlgorithmInfo& info) { return m->volume(info); },
         [](const AlgorithmInfo& info) { return std::optional<double>(info.volumeTotal); }},
        {kExchange, Kind::plain, left, ColumnFilterType::simple, true, true, false,
         [](const AlgorithmInfo& info) { return std::optional<std::string>(info.mdExchangeName); }, nullptr},
    };
}

void HighLowListTableAdapter::createColumns() {
    appendScannerColumns<HighLowListRowItem>(columnsDictionary, columns(highLowListInfoMaker_), isSecondary,
                                             highLowListInfoMaker_);
}

} // namespace quantelo
