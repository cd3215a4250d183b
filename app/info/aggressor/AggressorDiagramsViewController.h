#pragma once

// The aggressor diagrams: the checked brokers as four columns of bar gauges,
// the bought share, the sold share, the balance of bought and sold quantity
// and the total share, each column ordered by its own figure, largest first.
// A plain table whose cell views are made in advance on every rebuild.
// Main thread only; the figures are read holding the calculation's lock.

#include "info/aggressor/ThermometerView.h"
#include "platform/NotificationCenter.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QStandardItemModel;
class QTableView;

namespace quantelo {

class AggressorCalculation;

class AggressorDiagramsViewController : public QWidget {
public:
    static constexpr const char* identifierBuyer = "iBuyer";
    static constexpr const char* identifierSeller = "iSeller";
    static constexpr const char* identifierBalance = "iBalance";
    static constexpr const char* identifierTotal = "iTotal";
    static constexpr int cellHeight = 16;

    explicit AggressorDiagramsViewController(std::weak_ptr<AggressorCalculation> calculation,
                                             QWidget* parent = nullptr);
    ~AggressorDiagramsViewController() override;

    QTableView* table() const { return table_; }
    // The cell views of each column, row by row.
    std::vector<QPointer<ThermometerView>> buyerViews;
    std::vector<QPointer<ThermometerView>> sellerViews;
    std::vector<QPointer<ThermometerView>> balanceViews;
    std::vector<QPointer<ThermometerView>> totalViews;

    // Every gauge again from the checked brokers' current figures.
    void reloadDiagrams();
    void applyColors();

private:
    const std::weak_ptr<AggressorCalculation> calculation_;
    QTableView* table_ = nullptr;
    QStandardItemModel* model_ = nullptr;
    ObserverRegistration themeObserver_;
};

} // namespace quantelo
