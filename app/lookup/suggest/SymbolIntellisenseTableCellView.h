#pragma once

#include "lookup/suggest/IntellisenseTableCellView.h"

class QLabel;

namespace quantelo {

class HighlightedLabel;
class InstrumentTypeSignTextField;

// The row of an instrument or an options underlier: the chevron (underliers
// only), the type sign, the name with the search text coloured, the
// description beneath it, the flag and the trading exchange on the right.
// Its content starts leadingOffset points in (8, or 60 for an option
// contract under its series).
class SymbolIntellisenseTableCellView final : public IntellisenseTableCellView {
    Q_OBJECT
public:
    explicit SymbolIntellisenseTableCellView(QWidget* parent = nullptr);

    QLabel* disclosureImg = nullptr;
    InstrumentTypeSignTextField* symbolType = nullptr;
    HighlightedLabel* labelName = nullptr;
    HighlightedLabel* labelDescription = nullptr;
    QLabel* labelExchange = nullptr;
    QLabel* flagImg = nullptr;

    double leadingOffset() const { return leadingOffset_; }
    void setLeadingOffset(double offset);
    // The width a cell needs to show a name of that text width whole beside
    // its type sign, flag and exchange, with the chevron when it has one.
    double widthForName(double nameWidth, bool withChevron) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutContent();

    double leadingOffset_ = 8;
};

} // namespace quantelo
