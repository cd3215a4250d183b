#pragma once

#include "lookup/suggest/IntellisenseTableCellView.h"

class QLabel;

namespace quantelo {

class HighlightedLabel;
class SpinningProgressIndicator;

// The row of an option series: its chevron (or a spinner while its
// contracts load), its name and its description.
class SerrieIntellisenseCellView final : public IntellisenseTableCellView {
    Q_OBJECT
public:
    explicit SerrieIntellisenseCellView(QWidget* parent = nullptr);

    HighlightedLabel* labelDescription = nullptr;
    QLabel* serrieName = nullptr;
    QLabel* disclosureImg = nullptr;
    SpinningProgressIndicator* progressIndicator = nullptr;

    void layoutContent();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace quantelo
