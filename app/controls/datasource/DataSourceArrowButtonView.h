#pragma once

#include "controls/datasource/DataSourceParentView.h"

#include <QSize>

namespace quantelo {

class InfoView;

// The floating data-source host of the chart, the market depth panel and
// the SuperDOM ladder. Closed it shows only its open arrow (bottomView);
// open, a title row with the host's own delayed marker and a close arrow
// above the widget (whose own marker is off). It reports width and height:
// open widgetWidth by the title row plus the widget's labels plus 8, closed
// the size of bottomView. The widget is made when first shown or given
// values: closed, the host holds only its arrow and title parts. Main thread
// only.
class DataSourceArrowButtonView : public DataSourceParentView {
    Q_OBJECT
public:
    static constexpr int topViewHeight = 22;
    static constexpr QSize bottomViewSize{120, 22};

    explicit DataSourceArrowButtonView(QWidget* parent = nullptr);

    double widgetWidth = 320;

    void setDisplayWidget(bool display) override;
    void refresh() override;
    void updateWidget(const SymbolID& symbolID) override;
    // Reports the size the host needs now to the delegate (when it changed); answers it.
    QSizeF notifySize();
    // The close arrow's action: closes (or opens) the widget.
    void closeWidget();
    void setAccessibilityIdentifiers();

    QWidget* topView() const { return topView_; }
    ColoredView* bottomView() const { return bottomView_; }
    InfoView* delayedInfoBtn() const { return delayedInfoBtn_; }
    ButtonHovered* closeArrowBtn() const { return closeArrowBtn_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void ensureWidgetView() override;

private:
    void setupView();
    void updateVisibility();
    void layoutParts();

    QWidget* topView_ = nullptr;
    ColoredView* bottomView_ = nullptr;
    InfoView* delayedInfoBtn_ = nullptr;
    ButtonHovered* closeArrowBtn_ = nullptr;
};

} // namespace quantelo
