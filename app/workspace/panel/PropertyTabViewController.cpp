/*
 * Builds a page of settings from a list of properties and keeps its right column in step with the
 * table on the left. loadView sorts the list, files it by sub-group and decides whether the left
 * column is needed; rebuildViews then turns one list into labelled editor rows and sets the column
 * widths. Later a selection in the table reaches dynPropertyDidSelect, which calls rebuildViews
 * again with the chosen container's children. The editors belong to the properties and are only
 * lent to the rows, so a rebuild has to take them back before it deletes anything.
 */
#include "workspace/panel/PropertyTabViewController.h"

#include "controls/views/Font.h"
#include "platform/QueueAffinity.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "settings/Settings.h"
#include "theme/Colors.h"
#include "theme/ThemeNotification.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

bool isPropertyContainer(const std::shared_ptr<DynProperty>& property) {
    return std::dynamic_pointer_cast<CheckListDynProperty>(property) ||
           std::dynamic_pointer_cast<GroupDynProperty>(property);
}

// Settings pages, and a value outside the enumeration, fall through to the settings colour at the
// end.
QColor pageBackground(ControllerType type) {
    Colors& colors = Colors::shared();
    switch (type) {
    case ControllerType::tradingPanelType: return colors.alertBackground();
    case ControllerType::conections: return colors.mediumBackgroundColor();
    case ControllerType::reportType: return colors.reportStackBackgroundColor();
    case ControllerType::settingsType: break;
    }
    return colors.settingsBackground();
}

// A fully transparent colour also turns the automatic fill off, so that whatever lies behind the
// widget shows through.
void paintBackground(QWidget* widget, const QColor& color) {
    if (widget == nullptr) {
        return;
    }
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, color);
    widget->setPalette(palette);
    widget->setAutoFillBackground(color.alpha() != 0);
}

// A scroll area whose preferred size follows its rows, for the pages that
// show every row without scroll bars (the order forms). QScrollArea keeps
// the size hint of its widget from the first time it is asked, so such a
// page whose rows are rebuilt would keep the height of its first build and
// cut or cover (under the form's error box) the rows added since.
class RowsScrollArea : public QScrollArea {
public:
    RowsScrollArea(bool followRows, QWidget* parent) : QScrollArea(parent), followRows_(followRows) {}
    // Asks the rows anew on each call instead of using the hint QScrollArea has kept. The frame
    // counts on both sides, and a scroll bar adds its thickness only when its policy keeps it
    // always on. With a font height of 16 the answer is capped at 576 by 384.
    QSize sizeHint() const override {
        QWidget* rows = widget();
        if (!followRows_ || rows == nullptr || !widgetResizable()) {
            return QScrollArea::sizeHint();
        }
        const int frame = 2 * frameWidth();
        QSize size = rows->sizeHint() + QSize(frame, frame);
        if (verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
            size.rwidth() += verticalScrollBar()->sizeHint().width();
        }
        if (horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) {
            size.rheight() += horizontalScrollBar()->sizeHint().height();
        }
        // As QScrollArea: a long page scrolls rather than growing without end.
        const int line = fontMetrics().height();
        return size.boundedTo(QSize(36 * line, 24 * line));
    }
    // The rows' layout asks its own widget again (editors polished, rows
    // added or removed); that request stops at the viewport, so pass it on
    // to the page's layout.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // setWidget installs the scroll area as event filter on its widget, which is how the rows'
        // layout requests arrive here. The event still goes to the base class, which does its own
        // work with it.
        if (followRows_ && watched == widget() && event->type() == QEvent::LayoutRequest) {
            updateGeometry();
        }
        return QScrollArea::eventFilter(watched, event);
    }

private:
    bool followRows_;
};

} // namespace

PropertyTabViewController::PropertyTabViewController(QWidget* parent) : QWidget(parent) {}

PropertyTabViewController::PropertyTabViewController(DynPropertyList properties,
                                                     std::optional<GroupPriorities> priorities,
                                                     QString pageTitle, EPropertyGroupID category,
                                                     QWidget* parent)
    : QWidget(parent) {
    // The fields must be in place before loadView reads them. The type can't be passed in, so a
    // page built this way is a settingsType page; an owner that needs another type uses the other
    // constructor and calls loadView itself.
    dynProperties = std::move(properties);
    groupPriorities = std::move(priorities);
    title = std::move(pageTitle);
    tabCategory = category;
    loadView();
}

PropertyTabViewController::~PropertyTabViewController() = default;

void PropertyTabViewController::loadView() {
    if (loaded_) {
        return;
    }
    // Set before any building, so a second call returns at once and can't put a second layout on
    // the page.
    loaded_ = true;
    auto* horizontal = new QHBoxLayout(this);
    horizontal->setContentsMargins(8, 8, 8, 8);

    leftColumn_ = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(leftColumn_);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    tableView = new DynPropertyTableView(leftColumn_);
    tableView->propertyTableDelegate = this;
    tableView->setFixedWidth(180);
    leftLayout->addWidget(tableView);
    horizontal->addWidget(leftColumn_);

    rightView_ = new QFrame(this);
    rightView_->setObjectName("PropertyTabRightView");
    // Transparent as a plain frame is: a style sheet here would take the
    // theme's palette from every editor below it.
    auto* rightLayout = new QVBoxLayout(rightView_);
    // Settings pages alone keep 8 pixels free at each side of the rows; the other types run to the
    // edge.
    const bool flush = type != ControllerType::settingsType;
    rightLayout->setContentsMargins(flush ? 0 : 8, 0, flush ? 0 : 8, 0);
    const bool allRowsShown = type == ControllerType::tradingPanelType || type == ControllerType::reportType;
    scrollView_ = new RowsScrollArea(allRowsShown, rightView_);
    scrollView_->setFrameShape(QFrame::NoFrame);
    scrollView_->setWidgetResizable(true);
    rightLayout->addWidget(scrollView_);
    horizontal->addWidget(rightView_, 1);

    // Made without a parent: the scroll area takes ownership in setWidget below, after the first
    // rows are in.
    rowStack_ = new QWidget;
    rows_ = new QVBoxLayout(rowStack_);
    rows_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    if (type == ControllerType::reportType || type == ControllerType::tradingPanelType) {
        rows_->setContentsMargins(0, 0, 0, 0);
        rows_->setSpacing(5);
    }
    paintBackground(scrollView_->viewport(), pageBackground(type));

    // Highest priority first; equal priorities keep the list's order.
    std::stable_sort(dynProperties.begin(), dynProperties.end(),
                     [](const auto& left, const auto& right) { return left->priority > right->priority; });
    for (const auto& property : dynProperties) {
        subGroupDictionary[property->subGroupId].push_back(property);
    }

    // The left column is needed when there is something to pick: more than one sub-group, or a
    // group or check list in front. Five plain rows of one sub-group give a page without it; the
    // same five spread over two sub-groups give one with it. Only the property of highest priority
    // is tested for being a container.
    const bool container = !dynProperties.empty() && isPropertyContainer(dynProperties.front());
    if (!dynProperties.empty() && (subGroupDictionary.size() > 1 || container)) {
        // Null for a plain row, and possibly for a container; both fall back to the sub-group of
        // the first row. That lookup can't fail, since the loop above has filed the row.
        const DynPropertyList* children = container ? dynProperties.front()->children() : nullptr;
        if (container && std::dynamic_pointer_cast<GroupDynProperty>(dynProperties.front())) {
            tableView->selectAllContainer()->hide();
        }
        // Several sub-groups of plain rows: the first sub-group of the first row.
        rebuildViews(children != nullptr ? *children
                                         : subGroupDictionary.at(dynProperties.front()->subGroupId));
        paintBackground(rightView_, Colors::shared().settingsBackground());
        paintBackground(scrollView_->viewport(), Colors::shared().settingsBackground());
        rows_->setSpacing(5);
    } else {
        // changeColorTheme later reads this hidden state to learn which of the two forms the page
        // took.
        leftColumn_->hide();
        // At most one sub-group can be left in this branch, so its first entry holds all the rows.
        // Without any property there is nothing to measure, and the column gets a fixed width of
        // 250.
        if (!subGroupDictionary.empty()) {
            rebuildViews(subGroupDictionary.begin()->second);
        } else {
            scrollWidthConstant = 250;
            stackWidthConstant = scrollWidthConstant;
            scrollView_->setFixedWidth(static_cast<int>(scrollWidthConstant));
        }
    }

    scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The types that show all rows get no scroll bars at all; their height comes from the size
    // hint of RowsScrollArea instead.
    if (type == ControllerType::tradingPanelType || type == ControllerType::reportType) {
        scrollView_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scrollView_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    scrollView_->setWidget(rowStack_);
    // The scroll area fills its widget: the rows take the page's colour.
    paintBackground(rowStack_, scrollView_->viewport()->palette().color(QPalette::Window));

    // The table keeps the selection it makes on reload from telling us: the
    // right column already shows the first group.
    tableView->propertyTableDelegate = nullptr;
    tableView->setDynProperties(dynProperties);
    tableView->reloadData();
    tableView->propertyTableDelegate = this;

    themeObserver_ = observeColorTheme([this](const Notification&) {
        assertOnMainThread();
        changeColorTheme();
    });
}

// Measures the widest label and the room the editors leave, and answers the smaller with a margin.
// With a stackWidth of 520, a label of 120 beside an editor of 210 gives 120 + 23 = 143. If a
// first row has a label of 300 and a second an editor of 260, then 300 + 260 exceeds 520, the room
// is 260, and the result is 260 - 15 = 245. Null properties and those without a label are skipped.
double PropertyTabViewController::calculateLabelWidth(const DynPropertyList& properties) const {
    const QFontMetricsF metrics(Font::face(Font::regularFaceName(), 13));
    double widest = 0;
    double cap = 1000;
    bool pending = false;
    for (const auto& property : properties) {
        const std::optional<std::string> label = property ? property->label() : std::nullopt;
        if (!label) {
            continue;
        }
        const double text = metrics.horizontalAdvance(QString::fromStdString(*label));
        QWidget* editor = property->presentationView();
        const double editorWidth = editor != nullptr ? editor->sizeHint().width() : 0;
        double room = 1000;
        if (stackWidth < widest + editorWidth) {
            room = stackWidth - editorWidth;
            pending = true;
        }
        const bool checkBox = std::dynamic_pointer_cast<BoolDynProperty>(property) ||
                              std::dynamic_pointer_cast<BoolStripeDynProperty>(property);
        // The text of a check box doesn't widen the label column for the other rows.
        if (text > widest && !checkBox) {
            widest = text;
        }
        if (pending && room < cap && !std::dynamic_pointer_cast<BoolDynProperty>(property) &&
            !std::dynamic_pointer_cast<LabelDynProperty>(property)) {
            cap = room;
            pending = false;
        }
    }
    return cap < widest ? cap - 15 : widest + 23;
}

// Answers null for a null property or one without an editor, and rebuildViews then leaves that row
// out. A property without a title is laid out horizontally whatever labelOrientation says.
QWidget* PropertyTabViewController::makeRow(const std::shared_ptr<DynProperty>& property, double labelWidth) {
    QWidget* editor = property ? property->presentationView() : nullptr;
    if (editor == nullptr) {
        return nullptr;
    }
    const Qt::Orientation orientation = property->title ? labelOrientation : Qt::Horizontal;
    const double controlWidth =
        type == ControllerType::tradingPanelType ? tradingControlWidth : settingsControlWidth;
    editor->setFixedWidth(static_cast<int>(controlWidth));
    return property->makeLabeledView(orientation, labelWidth, controlWidth);
}

// Works in a fixed order: free the old editors, delete the old rows, park the old properties, then
// build and measure. The argument must not be shownProperties() itself, because that list is moved
// away and cleared before the argument is read.
void PropertyTabViewController::rebuildViews(const DynPropertyList& properties) {
    // The editors belong to their properties: take them out of the old rows
    // before those go.
    for (const auto& shown : shownProperties_) {
        if (QWidget* editor = shown ? shown->innerView() : nullptr) {
            editor->setParent(nullptr);
        }
    }
    while (QLayoutItem* item = rows_->takeAt(0)) {
        // An untitled row is the editor itself, taken out above.
        if (QWidget* row = item->widget(); row != nullptr && row->parent() != nullptr) {
            delete row;
        }
        delete item;
    }
    // The field whose commit asked for this rebuild may be one of them and
    // still runs: its property and editor live on until it has returned.
    if (!shownProperties_.empty()) {
        replacedRows_.later([replaced = std::move(shownProperties_)]() mutable { replaced.clear(); });
    }
    // A moved-from list has no promised content, so it is emptied explicitly before the new rows
    // are recorded.
    shownProperties_.clear();
    // Short labels still get the minimum: a widest text of 60 gives 83, which is raised to the
    // default 100.
    const double labelWidth = std::max(calculateLabelWidth(properties), minLabelWidth);
    for (const auto& property : properties) {
        if (QWidget* row = makeRow(property, labelWidth)) {
            rows_->addWidget(row, 0, Qt::AlignTop | Qt::AlignLeft);
            // Only properties that got a row are recorded, and the next rebuild takes back the
            // editors of exactly these.
            shownProperties_.push_back(property);
        }
    }
    const bool narrow = type == ControllerType::tradingPanelType || type == ControllerType::reportType;
    // With the default sizes and the minimum label width, a trading panel's column is 100 + 180 +
    // 5 = 285 wide; a settings page takes the whole stackWidth of 520.
    scrollWidthConstant = narrow ? labelWidth + tradingControlWidth + 5 : stackWidth;
    stackWidthConstant = scrollWidthConstant;
    // A visible scroll bar widens the scroll area but not the row column, so the bar doesn't cover
    // the editors.
    if (type != ControllerType::tradingPanelType && scrollView_->verticalScrollBar()->isVisible()) {
        scrollWidthConstant += scrollView_->verticalScrollBar()->width();
    }
    scrollView_->setFixedWidth(static_cast<int>(scrollWidthConstant));
    rowStack_->setFixedWidth(static_cast<int>(stackWidthConstant));
    // Lays the rows out now rather than at the next event, and then has the page's layout ask for
    // the new size.
    rows_->activate();
    scrollView_->updateGeometry();
}

void PropertyTabViewController::dynPropertyDidSelect(DynPropertyTableView&,
                                                     const std::shared_ptr<DynProperty>& property) {
    if (!property || !isPropertyContainer(property)) {
        return;
    }
    const DynPropertyList* children = property->children();
    // A container without children empties the right column, so the rows of the previous selection
    // don't stay under the new one.
    rebuildViews(children != nullptr ? *children : DynPropertyList{});
}

void PropertyTabViewController::changeColorTheme() {
    // Repeats the choice made in loadView: a page with a left column uses the settings colour
    // whatever its type. isHidden tells whether the column itself was hidden, so the answer is
    // right even while the page is not on screen.
    const QColor page =
        leftColumn_->isHidden() ? pageBackground(type) : Colors::shared().settingsBackground();
    paintBackground(scrollView_->viewport(), page);
    paintBackground(rowStack_, page);
    if (!leftColumn_->isHidden()) {
        paintBackground(rightView_, page);
    }
    scrollView_->update();
}

void PropertyTabViewController::keyPressEvent(QKeyEvent* event) {
    QWidget::keyPressEvent(event);
    // Escape closes the window that hosts the page; a page that is itself the top-level window
    // stays open.
    if (event->key() == Qt::Key_Escape && window() != this) {
        window()->close();
    }
}

void PropertyTabViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The table may not exist yet if the page is shown before loadView, and it counts as not
    // visible when the left column is hidden. In both cases the focus stays where it was.
    if (tableView && tableView->isVisibleTo(this)) {
        tableView->tableView()->setFocus();
    }
}

QWidget* makeWorkspacePropertyTabPage(DynPropertyList properties, std::optional<GroupPriorities> priorities,
                                      QString title, EPropertyGroupID category) {
    return new PropertyTabViewController(std::move(properties), std::move(priorities), std::move(title),
                                         category);
}

} // namespace quantelo
