#pragma once

#include "tables/small/SlyTableView.h"

#include <QPointer>
#include <QWidget>

class QTableWidget;
class QToolButton;

namespace quantelo {

class ViewBasedTable;

// The owner of a ViewBasedTable: reacts to the add/remove bar and decides
// which of the rows' widgets may take the keyboard focus.
class ViewBasedTableDelegate {
public:
    virtual ~ViewBasedTableDelegate() = default;
    // action 0 adds, 1 removes.
    virtual void tableControlClicked(QTableWidget& tableView, int action) = 0;
    virtual bool shouldAcceptFirstResponder(QTableWidget& tableView, QWidget* proposed) = 0;
};

// A one-column ("mainColumn"), headerless table of row widgets with a
// 21-point bar of an add and a remove button under it. Main thread only.
class ViewBasedTable : public QWidget, public SlyTableViewDelegate {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 21;
    // How the add/remove segments are drawn: joined as one capsule in the
    // dark theme, the style's own buttons in the light one (chosen when the
    // bar is made).
    enum class SegmentStyle { automatic, capsule };

    explicit ViewBasedTable(QWidget* parent = nullptr);

    SlyTableView* tableView() const { return tableView_; }
    QWidget* tableControlBackground() const { return tableControlBackground_; }
    QToolButton* addButton() const { return addButton_; }
    QToolButton* removeButton() const { return removeButton_; }
    SegmentStyle segmentStyle() const { return segmentStyle_; }

    // Held weakly: told only while `lifetime` lives.
    void setDelegate(ViewBasedTableDelegate* delegate, QObject* lifetime);
    ViewBasedTableDelegate* delegate() const;

    bool allowsMultipleSelection = true;
    bool isEnabled() const { return isEnabled_; }
    void setIsEnabled(bool enabled);

    // 0 → add, 1 → remove, anything else is ignored.
    void segmentControlAction(int segment);
    // Without multiple selection the table keeps no selected row.
    void deselectSelectedRowIfNeeded();
    // Whether a row's widget may take the keyboard focus: the delegate's
    // answer, true without one.
    virtual bool admitsFirstResponder(QWidget* proposed);

    // The table's questions: focus goes to the delegate; reloads need nothing.
    bool slyTableViewValidateProposedFirstResponder(SlyTableView& tableView, QWidget* proposed,
                                                    const QEvent* event) override;
    void slyTableViewDidReloadData(SlyTableView& tableView) override;

private:
    SlyTableView* tableView_ = nullptr;
    QWidget* tableControlBackground_ = nullptr;
    QToolButton* addButton_ = nullptr;
    QToolButton* removeButton_ = nullptr;
    ViewBasedTableDelegate* delegate_ = nullptr;
    QPointer<QObject> delegateLifetime_;
    bool isEnabled_ = true;
    SegmentStyle segmentStyle_ = SegmentStyle::automatic;
};

} // namespace quantelo
