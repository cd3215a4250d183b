/*
 * Keeps a title row always in view and opens a framed data-source widget beneath it. All the
 * parts, the widget included, are made during construction, so the other methods use them without
 * null tests. Opening or closing runs setDisplayWidget, which measures the widget, reports the
 * height to the panel and then lays the parts out. The measured height is kept in
 * dsWidgetVwHeight_, which layoutParts also uses on later resizes.
 */
#include "controls/datasource/DataSourceButtonView.h"

#include "controls/buttons/ButtonHovered.h"
#include "controls/datasource/DataSourceWidgetView.h"
#include "controls/views/ColoredView.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

namespace quantelo {

namespace {

QColor buttonHostAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

DataSourceButtonView::DataSourceButtonView(QWidget* parent) : DataSourceParentView(parent) {
    DataSourceButtonView::setupOpenArrowButton();
}

// The first call, from the constructor, builds the parts; a later one only applies the base
// settings to the button again. Without the setUp_ flag a second call would make a second set of
// children.
void DataSourceButtonView::setupOpenArrowButton() {
    if (setUp_) {
        DataSourceParentView::setupOpenArrowButton();
        return;
    }
    setUp_ = true;
    view_ = new ColoredView(this);
    openArrowBtn_ = new ButtonHovered(view_);
    openArrowBtn_->setImage(namedImage(QStringLiteral("chevron_down")));
    openArrowBtn_->setImagePosition(ImagePosition::imageRight);
    outerWidgetView_ = new ColoredView(view_);
    widgetVw_ = new DataSourceWidgetView(outerWidgetView_);
    widgetVw_->services = services();

    // Runs once openArrowBtn_ exists, since the base method does nothing without it.
    DataSourceParentView::setupOpenArrowButton();
    view_->setBackgroundColor(Colors::shared().oeInfoViewBackgroundColor());
    widgetVw_->setTitleHidden(true);
    widgetVw_->setBackgroundColor(Qt::transparent);
    outerWidgetView_->setBackgroundColor(QColor(0, 0, 0, 204));
    openArrowBtn_->hoveredTintColor = buttonHostAlpha(Qt::white, 0.8);
    openArrowBtn_->disabledHoveredTintColor = buttonHostAlpha(Colors::shared().darkGrayColor3(), 0.8);
    openArrowBtn_->setAccessibleName(QStringLiteral("dswOpenBtn"));
    outerWidgetView_->hide();
    layoutParts();
}

void DataSourceButtonView::setDisplayWidget(bool display) {
    DataSourceParentView::setDisplayWidget(display);
    outerWidgetView_->setVisible(display);
    // Must precede layoutParts, because it stores the content height from which the frame and the
    // widget get their sizes.
    notifyHeight();
    layoutParts();
}

// With content 50 high, the open host needs 24 + 50 + 2 * 8 = 90 and the closed one 24. The
// content height is stored before the report, so a resize made by the panel in answer already lays
// out with the new value.
double DataSourceButtonView::notifyHeight() {
    const int content = widgetVw_->contentVw->height();
    const double extra = displayWidget() ? content + 2 * framePadding : 0;
    dsWidgetVwHeight_ = content;
    const double needed = titleVwHeight + extra;
    reportHeight(needed);
    return needed;
}

// The widget's position is relative to the frame, not to the host. At width 300 and content 50 the
// frame is 300 by 66 at y = 24, and the widget 284 by 50 at (8, 8) inside it; a host narrower than
// 16 gives the widget width 0.
void DataSourceButtonView::layoutParts() {
    view_->setGeometry(rect());
    openArrowBtn_->setGeometry(0, 0, width(), titleVwHeight);
    outerWidgetView_->setGeometry(0, titleVwHeight, width(), dsWidgetVwHeight_ + 2 * framePadding);
    widgetVw_->setGeometry(framePadding, framePadding, std::max(0, width() - 2 * framePadding),
                           dsWidgetVwHeight_);
}

void DataSourceButtonView::resizeEvent(QResizeEvent* event) {
    DataSourceParentView::resizeEvent(event);
    layoutParts();
}

} // namespace quantelo
