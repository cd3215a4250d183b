#pragma once

#include "tables/engine/view/QuickTableAdapter.h"
#include "theme/branding/TimeSalesInfoData.h"

#include <memory>
#include <string>
#include <vector>

namespace quantelo {

class TimeSales;
class TimeSalesRowItem;

// The time and sales table: twelve columns, one per tape field, whose
// identifiers are the fields' caption keys, with a separator after the fifth;
// the level 1 columns (bid, ask, their sizes and venues) start hidden. A
// column the branding forbids is left out. The rows come from the panel's
// feed; the adapter loads none itself. Main thread only.
class TimeSalesTableAdapter : public QuickTableAdapter {
public:
    // The branding's forbidden time and sales columns.
    explicit TimeSalesTableAdapter(std::vector<TimeSalesInfoData> forbiddenColumns = {});

    void createColumns() override;
    // A row of the record, without cells yet: it makes them at its first
    // read (TimeSalesRowItem::makeCellsWhenRead).
    std::shared_ptr<TimeSalesRowItem> makeRow(std::shared_ptr<const TimeSales> record) const;
    // Makes the row's cells for the adapter's columns, once.
    void makeCells(TimeSalesRowItem& row) const;

    // ---- The texts of the cells (the record's own instrument formats them)
    // The price as the instrument prints it; empty without an instrument.
    static std::string priceText(const TimeSales& record, double price);
    // The size in lots (divided by the lot size of an instrument record that
    // has one) or in units, as the record says.
    static double displaySize(const TimeSales& record);
    // The display size with the record's size decimals; empty without an instrument.
    static std::string sizeText(const TimeSales& record);
    // Bid size "x" ask size, each in the record's unit and decimals.
    static std::string bidAskText(const TimeSales& record);

private:
    bool allowed(TimeSalesInfoData field) const;

    std::vector<TimeSalesInfoData> forbiddenColumns_;
};

} // namespace quantelo
