#pragma once

#include "controls/datasource/DataSourceParentView.h"

namespace quantelo {

// The data-source host inside the order entry panel's information area: a
// title row whose arrow opens and closes the widget below it, in a dark
// frame (outerWidgetView). The widget keeps its own delayed marker and has
// no title line. It reports only its height: the title row, plus the
// widget's labels and 16 while open. Main thread only.
class DataSourceButtonView : public DataSourceParentView {
    Q_OBJECT
public:
    static constexpr int titleVwHeight = 24;
    static constexpr int framePadding = 8;

    explicit DataSourceButtonView(QWidget* parent = nullptr);

    void setDisplayWidget(bool display) override;
    void setupOpenArrowButton() override;
    // Reports the height the host needs now to the delegate (when it changed); answers it.
    double notifyHeight();

    ColoredView* outerWidgetView() const { return outerWidgetView_; }
    // The height given to the widget.
    int dsWidgetVwHeight() const { return dsWidgetVwHeight_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutParts();

    ColoredView* outerWidgetView_ = nullptr;
    int dsWidgetVwHeight_ = 0;
    bool setUp_ = false;
};

} // namespace quantelo
