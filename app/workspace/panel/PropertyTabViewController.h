#pragma once

#include "platform/NotificationCenter.h"
#include "platform/UnwoundTeardown.h"
#include "properties/editors/DynPropertyTableView.h"
#include "properties/model/DynProperty.h"
#include "properties/model/EPropertyGroupID.h"
#include "properties/model/EPropertySubGroupID.h"
#include "properties/model/IProperty.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>

#include <map>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace quantelo {

// The kind of owner a settings page serves; it picks the right column's look
// and sizes.
enum class ControllerType { settingsType, tradingPanelType, conections, reportType };

// One page of settings: on the left the list of the page's properties (to
// pick a group or check list), on the right a rounded panel with a scrolling
// column of editor rows. Rows are ordered by priority (highest first, equal
// priorities keep their order) and grouped by sub-group. Edits go straight to
// the properties; the page itself changes nothing. Owners set the fields, then
// call loadView once. Main thread.
class PropertyTabViewController : public QWidget, public DynPropertyTableViewDelegate {
public:
    explicit PropertyTabViewController(QWidget* parent = nullptr);
    // A settings page of the properties window, loaded at once.
    PropertyTabViewController(DynPropertyList properties, std::optional<GroupPriorities> priorities,
                              QString pageTitle, EPropertyGroupID category, QWidget* parent = nullptr);
    ~PropertyTabViewController() override;

    // Builds the page from the fields; the first call only.
    void loadView();
    // Replaces the rows with rows for `properties` and recomputes the widths.
    // The replaced editors are out of sight at once and freed once the
    // handler that asked has returned (one of theirs may be running).
    void rebuildViews(const DynPropertyList& properties);
    // The label column's width for `properties` in the regular font, kept
    // inside the room the editors leave.
    double calculateLabelWidth(const DynPropertyList& properties) const;
    // Recolours the right column for the page's type.
    void changeColorTheme();

    // A group or check list shows its own properties on the right; any other
    // row changes nothing.
    void dynPropertyDidSelect(DynPropertyTableView& table,
                              const std::shared_ptr<DynProperty>& property) override;

    ControllerType type = ControllerType::settingsType;
    DynPropertyList dynProperties;
    std::optional<GroupPriorities> groupPriorities;
    QString title;
    double stackWidth = 520;
    double minLabelWidth = 100;
    double tradingControlWidth = 180;
    double settingsControlWidth = 210;
    Qt::Orientation labelOrientation = Qt::Horizontal;
    std::optional<EPropertyGroupID> tabCategory;

    // Filled when the page loads.
    std::map<EPropertySubGroupID, DynPropertyList> subGroupDictionary;
    // The widths of the scrolling column and of the row column.
    double scrollWidthConstant = 0;
    double stackWidthConstant = 0;
    // The rows shown on the right, in order (one per property with an editor).
    const DynPropertyList& shownProperties() const { return shownProperties_; }

    QPointer<DynPropertyTableView> tableView;
    QWidget* leftColumn() const { return leftColumn_; }
    QScrollArea* scrollView() const { return scrollView_; }
    QWidget* rowStack() const { return rowStack_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeRow(const std::shared_ptr<DynProperty>& property, double labelWidth);

    bool loaded_ = false;
    DynPropertyList shownProperties_;
    // The properties a rebuild replaced, with their editors: a rebuild may
    // run inside a handler of one of those editors (a field's commit that
    // changes what the form shows), so they go once it has returned.
    UnwoundTeardown replacedRows_;
    QPointer<QWidget> leftColumn_;
    QPointer<QFrame> rightView_;
    QPointer<QScrollArea> scrollView_;
    QPointer<QWidget> rowStack_;
    QVBoxLayout* rows_ = nullptr;
    ObserverRegistration themeObserver_;
};

// The page maker the application installs for the properties window.
QWidget* makeWorkspacePropertyTabPage(DynPropertyList properties, std::optional<GroupPriorities> priorities,
                                      QString title, EPropertyGroupID category);

} // namespace quantelo
