/*
 * Builds a floating host that swaps between a small open arrow and a title row above the
 * data-source widget, and tells its panel how much room the current state needs. Both arrows end
 * in the base class's toggleWidget, which calls setDisplayWidget; that goes through
 * updateVisibility to show the right parts, lay them out and report the size. Quote updates enter
 * through updateWidget, which feeds the widget and the host's own delayed marker from the same
 * symbol. The widget is created late, so code that touches widgetVw_ either calls ensureWidgetView
 * first, tests the pointer or relies on the open state.
 */
#include "controls/datasource/DataSourceArrowButtonView.h"

#include "controls/buttons/ButtonHovered.h"
#include "controls/buttons/ButtonToolTip.h"
#include "controls/datasource/DataSourceWidgetView.h"
#include "controls/views/ColoredView.h"
#include "controls/views/InfoView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/SymbolInfo.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QPixmap>

namespace quantelo {

namespace {

QString arrowHostText(const char* key) { return QString::fromStdString(localized(key)); }

// Takes the colour by value, so the shared theme colour passed in keeps its own alpha.
QColor arrowHostAlpha(QColor color, double alpha) {
    color.setAlphaF(static_cast<float>(alpha));
    return color;
}

} // namespace

DataSourceArrowButtonView::DataSourceArrowButtonView(QWidget* parent) : DataSourceParentView(parent) {
    setupView();
}

// Makes the parts once, parented to one another so that Qt deletes them with the host. The parts
// start in the closed state, matching displayWidget_, which begins false; widgetVw_ stays null
// here.
void DataSourceArrowButtonView::setupView() {
    view_ = new ColoredView(this);
    view_->setGeometry(QRect(QPoint(0, 0), size()));
    topView_ = new QWidget(view_);
    bottomView_ = new ColoredView(view_);
    openArrowBtn_ = new ButtonHovered(bottomView_);
    openArrowBtn_->setImage(namedImage(QStringLiteral("chevron_right")));
    openArrowBtn_->setImagePosition(ImagePosition::imageRight);
    delayedInfoBtn_ = new InfoView(topView_);
    delayedInfoBtn_->setPixmap(QPixmap::fromImage(namedImage(QStringLiteral("infoIconSmallLight"))));
    closeArrowBtn_ = new ButtonHovered(topView_);
    // Flipped vertically only, so the same chevron image points the other way from its stored
    // form.
    closeArrowBtn_->setImage(namedImage(QStringLiteral("chevron_down")).mirrored(false, true));

    // Has to follow the creation of openArrowBtn_, because the base method returns at once without
    // a button and would leave it with no text, tool tip or click connection.
    setupOpenArrowButton();
    topView_->hide();
    delayedInfoBtn_->hide();
    delayedInfoBtn_->infoViewText = arrowHostText("dsw.info.delayed");

    // Black at 204 of 255, which is 80 percent opaque, so what lies under the host shows through
    // faintly.
    view_->setBackgroundColor(QColor(0, 0, 0, 204));
    bottomView_->setBackgroundColor(Qt::transparent);

    const QColor blue = Colors::shared().lightBlueColor();
    openArrowBtn_->hoveredTintColor = blue;
    openArrowBtn_->disabledHoveredTintColor = arrowHostAlpha(blue, 0.5);

    setButtonToolTip(*closeArrowBtn_, arrowHostText("dsw.tooltip.hide"));
    closeArrowBtn_->buttonStyle = ButtonHoveredStyle::simple;
    closeArrowBtn_->hasBorder = false;
    closeArrowBtn_->disabledTintColor = Colors::shared().darkGrayColor3();
    closeArrowBtn_->enabledTintColor = QColor(Qt::white);
    closeArrowBtn_->hoveredTintColor = blue;
    closeArrowBtn_->disabledHoveredTintColor = arrowHostAlpha(blue, 0.5);
    connect(closeArrowBtn_, &QAbstractButton::clicked, this, [this] { closeWidget(); });

    setAccessibilityIdentifiers();
    layoutParts();
}

// Safe to call repeatedly: a second call returns at the first test, so there is at most one
// widget.
void DataSourceArrowButtonView::ensureWidgetView() {
    if (widgetVw_) {
        return;
    }
    // The last of view_'s children, as when it was made with the parts.
    widgetVw_ = new DataSourceWidgetView(view_);
    // setServices only passes services on to a widget that already exists, so one made later picks
    // up the stored ones here.
    widgetVw_->services = services();
    widgetVw_->hide();
    widgetVw_->useDelayInfoLbl = false;
    widgetVw_->setBackgroundColor(Qt::transparent);
    widgetVw_->setGeometry(0, topViewHeight, width(), std::max(0, height() - topViewHeight));
}

void DataSourceArrowButtonView::setAccessibilityIdentifiers() {
    openArrowBtn_->setAccessibleName(QStringLiteral("dswOpenBtn"));
    closeArrowBtn_->setAccessibleName(QStringLiteral("dswCloseBtn"));
    delayedInfoBtn_->setAccessibleName(QStringLiteral("dswDelayedInfoVw"));
}

// The base call comes first because updateVisibility reads displayWidget(), which must already
// give the new state.
void DataSourceArrowButtonView::setDisplayWidget(bool display) {
    DataSourceParentView::setDisplayWidget(display);
    updateVisibility();
}

void DataSourceArrowButtonView::closeWidget() {
    // The close arrow runs the toggle of the open arrow.
    toggleWidget();
}

void DataSourceArrowButtonView::updateVisibility() {
    const bool open = displayWidget();
    if (open) {
        // Has to happen before notifySize below, which reads the widget's contentVw without
        // testing the pointer while the host is open.
        ensureWidgetView();
    }
    topView_->setVisible(open);
    bottomView_->setVisible(!open);
    if (widgetVw_) {
        widgetVw_->setVisible(open);
    }
    layoutParts();
    // Comes last, so the parts are already in place if the panel answers by resizing the host;
    // resizeEvent then lays them out again for the new size.
    notifySize();
}

// With the default widgetWidth and labels 60 high, the open host needs 320 by 22 + 60 + 8 = 90;
// closed it needs 120 by 22. Requires the widget to exist while open. The size is returned even
// when reportSize skips telling the panel because nothing changed.
QSizeF DataSourceArrowButtonView::notifySize() {
    QSizeF needed;
    if (displayWidget()) {
        needed = QSizeF(widgetWidth, topViewHeight + widgetVw_->contentVw->height() + 8);
    } else {
        needed = QSizeF(bottomView_->size());
    }
    reportSize(needed.width(), needed.height());
    return needed;
}

// The base may close the widget or return early without reporting, so the size is reported here in
// either case; an unchanged size is filtered out by reportSize.
void DataSourceArrowButtonView::refresh() {
    DataSourceParentView::refresh();
    notifySize();
}

void DataSourceArrowButtonView::updateWidget(const SymbolID& symbolID) {
    // One look-up of the symbol for the widget and the host's own marker.
    const std::shared_ptr<const SymbolInfo>& symbol = quotedSymbol(symbolID);
    // Values given while closed show when it opens, as they always did. A
    // symbol without a data source leaves the widget as it is: one not made
    // yet is not made for it.
    if (widgetVw_ || (symbol && symbol->dataSourceSymbolID())) {
        ensureWidgetView();
        widgetVw_->updateData(symbol);
    }
    // A symbol that is not in the cache leaves the marker as it was; one without a data source
    // counts as delay 0 and hides it.
    if (symbol) {
        const std::optional<SymbolID> dataSource = symbol->dataSourceSymbolID();
        const std::int64_t delay = dataSource ? services().subscribedQuoteDelay(*dataSource) : 0;
        // Shown or hidden only when that changes: most quotes leave it.
        if (delayedInfoBtn_->isHidden() == (delay >= 1)) {
            delayedInfoBtn_->setVisible(delay >= 1);
        }
    }
}

// For a width of 320 the close arrow sits at x = 320 - 22 - 2 = 296 and the 16 wide marker at x =
// 320 - 44 - 2 = 274, leaving 6 between them. The open arrow keeps its fixed size whatever the
// host's width.
void DataSourceArrowButtonView::layoutParts() {
    view_->setGeometry(QRect(QPoint(0, 0), size()));
    bottomView_->setGeometry(QRect(QPoint(0, 0), bottomViewSize));
    openArrowBtn_->setGeometry(QRect(QPoint(0, 0), bottomViewSize));
    topView_->setGeometry(0, 0, width(), topViewHeight);
    closeArrowBtn_->setGeometry(width() - topViewHeight - 2, 0, topViewHeight, topViewHeight);
    delayedInfoBtn_->setGeometry(width() - 2 * topViewHeight - 2, 3, 16, 16);
    if (widgetVw_) {
        // The lower bound of 0 matters when the host is shorter than the title row: a height of 10
        // would otherwise give -12.
        widgetVw_->setGeometry(0, topViewHeight, width(), std::max(0, height() - topViewHeight));
    }
}

void DataSourceArrowButtonView::resizeEvent(QResizeEvent* event) {
    DataSourceParentView::resizeEvent(event);
    layoutParts();
}

} // namespace quantelo
