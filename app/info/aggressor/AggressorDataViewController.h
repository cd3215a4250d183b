#pragma once

// The data section of the aggressor balance panel: a segmented control of
// the four calculations (buyers, sellers, balance, total) above the table of
// brokers. A check box picks a broker: the calculation hands it a colour, the
// panel redraws its diagrams and chart, and the table writes the broker's
// name in that colour. Main thread only; the rows show copies of the figures
// taken holding the calculation's lock.

#include "controls/buttons/QLSegmentedControl.h"
#include "market/superdom/AggressorRowItem.h"
#include "platform/NotificationCenter.h"
#include "tables/engine/view/QuickTableDelegate.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace quantelo {

class AggressorCalculation;
class AggressorTableAdapter;
class QuickTable;

class AggressorDataViewController : public QWidget,
                                    public QLSegmentedControlDelegate,
                                    public QuickTableDelegate {
public:
    // `checksChanged` runs after the user checked or unchecked a broker.
    AggressorDataViewController(std::weak_ptr<AggressorCalculation> calculation,
                                std::function<void()> checksChanged, QWidget* parent = nullptr);
    ~AggressorDataViewController() override;

    QLSegmentedControl* qlSegmentedControl() const { return segmentedControl_; }
    QuickTable* table() const { return table_; }
    const std::shared_ptr<AggressorTableAdapter>& adapter() const { return adapter_; }
    std::shared_ptr<AggressorCalculation> calculation() const { return calculation_.lock(); }

    AggressorCalculationType currentCalculationType = AggressorCalculationType::buyers;

    // The rows again from the figures: rebuilt when forced or when the
    // number of brokers changed, else each row takes the newer figures.
    void updateTable(bool force);
    // Every row rebuilt for the current calculation.
    void reloadFully();
    // The calculation of the selected segment; an index outside 0 to 3
    // keeps the current one. Rebuilds the rows.
    void segmentChanged();
    void changeColorTheme();

    // QLSegmentedControlDelegate
    void segmentedControlDidSelect(QLSegmentedControl& control) override;
    // QuickTableDelegate
    CellColors quickTableCellColors(QuickTable& table, ColumnItem& column, RowItem& row) override;
    void quickTableDidToggleCheckBox(const QInputEvent* event, CellItem& cell) override;
    // The check box of a row toggled (the table has flipped the row's check).
    void checkBoxClicked(RowItem& row);

private:
    void refreshFigures();
    void applyMidPriceAvailability();

    const std::weak_ptr<AggressorCalculation> calculation_;
    const std::function<void()> checksChanged_;
    QLSegmentedControl* segmentedControl_ = nullptr;
    QuickTable* table_ = nullptr;
    std::shared_ptr<AggressorTableAdapter> adapter_;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
