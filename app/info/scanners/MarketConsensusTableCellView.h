#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

namespace quantelo {

class ColoredView;
class InfoView;
class MarketConsensusIndicatorView;
struct MarketConsensusItem;

// The view of one market consensus row: the background by highlight and row
// parity, the symbol's name, the percent with its tooltip, the bar in the
// table's colour and the expert-choice icon. Main thread.
class MarketConsensusTableCellView : public QWidget {
public:
    explicit MarketConsensusTableCellView(QWidget* parent = nullptr);

    ColoredView* backgroundView() const { return backgroundView_; }
    QLabel* titleLabel() const { return titleLabel_; }
    QLabel* valueLabel() const { return valueLabel_; }
    InfoView* checkImage() const { return checkImage_; }
    MarketConsensusIndicatorView* indicatorView() const { return indicatorView_; }

    // The percent as shown: two decimals and "%".
    static std::string percentText(double percent);

    // Fills the row for the item, its table's colour and its index from 0.
    void configure(const MarketConsensusItem& item, const QColor& barColor, int row);

private:
    ColoredView* backgroundView_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QLabel* valueLabel_ = nullptr;
    InfoView* checkImage_ = nullptr;
    MarketConsensusIndicatorView* indicatorView_ = nullptr;
};

} // namespace quantelo
