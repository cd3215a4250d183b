#pragma once

// The figures of the logged messages per type as a pie chart, by count or by
// total length (the measure pop-up, "Length" first), and a legend that lists
// every type with both figures. A snapshot: it holds a copy of the log's
// figures. Each type keeps one colour for the window's life, drawn from one
// generator seeded once for the process. Main thread only.

#include "reports/messagelog/MessageStatisticData.h"
#include "reports/messagelog/PieChartView.h"

#include <QColor>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <map>
#include <string>

class QLabel;

namespace quantelo {

class KXPopUpButton;

class MessageStatisticViewController : public QWidget, public PieChartViewDataSource {
    Q_OBJECT
public:
    explicit MessageStatisticViewController(QWidget* parent = nullptr);
    ~MessageStatisticViewController() override;

    // Set before the view loads.
    QString chartDescription = QStringLiteral("Chart");
    MessageStatistics statisticDictionary;

    std::map<std::string, QColor> itemColors;
    std::int64_t totalLength = 0;
    std::int64_t totalCount = 0;

    void loadViewIfNeeded();
    // The measure changed: the chart is drawn again (the legend shows both).
    void reloadChart();

    KXPopUpButton* puSortRule() const { return puSortRule_; }
    QLabel* lblChartDescription() const { return lblChartDescription_; }
    QLabel* lblPopupDescription() const { return lblPopupDescription_; }
    PieChartView* pieChartView() const { return pieChartView_; }
    QWidget* pieChartLegendPlaceholder() const { return legendPlaceholder_; }

    // ---- PieChartViewDataSource
    double chartTotal() const override;
    std::size_t itemCount() const override { return statisticDictionary.size(); }
    PieChartItem itemAt(std::size_t index) const override;
    QColor colorAt(std::size_t index) override;

    // Opens the window over the panel, modal to it.
    static MessageStatisticViewController* present(QWidget& over, MessageStatistics figures,
                                                   const QString& description);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QString measure() const;
    MessageStatistics::const_iterator entryAt(std::size_t index) const;
    void applyColors();

    bool loaded_ = false;
    KXPopUpButton* puSortRule_ = nullptr;
    QLabel* lblPopupDescription_ = nullptr;
    QLabel* lblChartDescription_ = nullptr;
    PieChartView* pieChartView_ = nullptr;
    QWidget* legendPlaceholder_ = nullptr;
};

} // namespace quantelo
