#pragma once

// moc does not read the enumerations' concepts.
#ifndef Q_MOC_RUN
#include "platform/UnwoundTeardown.h"
#include "properties/model/PropertyType.h"
#include "trading/form/MainDynBuilder.h"
#endif

#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <memory>

class QHBoxLayout;
class QToolButton;

namespace quantelo {

class Chart;
class ChartTradingRenderer;
class MarketOperationsBuilder;
class MouseTradingWidget;

// The grip the mouse trading widget is moved by: two upright lines.
class DragButton : public QWidget {
    Q_OBJECT
public:
    explicit DragButton(MouseTradingWidget* widget, QWidget* parent = nullptr);

    QPointer<MouseTradingWidget> delegate;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

// The small bar floating over a chart while mouse trading is on: the
// quantity, validity and leverage rows of the panel's order, a settings
// button that opens the panel's mouse trading settings and a grip to move it
// by, inside the chart. While the pointer is over it or its grip is held the
// chart's mouse trading rests, so a click on it is never an order. Main
// thread only.
class MouseTradingWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int rowWidth = 158;
    static constexpr int chromeWidth = 28;
    static constexpr int barHeight = 24;

    MouseTradingWidget(const QRect& frame, Chart* chart);
    ~MouseTradingWidget() override;

    // The width of a bar of `rows` order rows.
    static int widthFor(int rows) { return rowWidth * rows + chromeWidth; }

    QWidget* stackView = nullptr;
    QToolButton* buttonSettings = nullptr;
    DragButton* dragButton = nullptr;
    MainDynBuilder::RowDictionary dynProperties;
    std::shared_ptr<MainDynBuilder> dpBuilder;
    QPointer<Chart> chart;
    bool dragging = false;
    bool mouseIn = false;
    QPointF currentProposedPosition;
    QPointF downProposedLocation;
    QPointF downEventLocation;

    // The rows again over the builder (the panel's order).
    void updateWithBuilder(const std::shared_ptr<MarketOperationsBuilder>& builder);
    // The order rows shown.
    int rowCount() const;
    // Moves to the proposed place, kept inside the chart left of its price
    // scale; at every resize of the chart too.
    void moveToProposedPosition();
    void buttonSettingsAction();
    void dragBegan(QPointF windowLocation);
    void dragMoved(QPointF windowLocation);
    void dragEnded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    class Relay;
    // The chart's mouse trading rests while the pointer is in or the grip held.
    void updateTradingFlag();

    QHBoxLayout* rows_ = nullptr;
    std::shared_ptr<Relay> relay_;
    // The chart's mouse trading, held weakly: the widget, a child of the
    // chart, goes after the chart's own members.
    std::weak_ptr<ChartTradingRenderer> trading_;
    // The rows a rebuild replaced, and their editors: the control whose own
    // handler asked for the rebuild (a new validity, a quantity) may be one
    // of them and still runs.
    UnwoundTeardown replacedRows_;
};

} // namespace quantelo
