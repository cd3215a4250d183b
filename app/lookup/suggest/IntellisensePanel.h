#pragma once

#include "lookup/suggest/IntellisenseObject.h"
#include "lookup/suggest/IntellisenseTableCellView.h"
#include "platform/NotificationCenter.h"

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <memory>
#include <optional>
#include <vector>

namespace quantelo {

class EventMonitor;
class IntellisensePanel;
class IntellisenseTableView;

// Told when the user picks a row of the pop-up (held weakly: the implementer
// must be a QObject).
class IntellisensePanelDelegate {
public:
    virtual ~IntellisensePanelDelegate() = default;
    virtual void intellisensePanelDidSelect(IntellisensePanel& panel,
                                            const IntellisenseObjectPtr& suggestion) = 0;
};

// The suggestion pop-up under a suggestion field: a frameless tool window
// that never takes the focus (the field keeps it), with a one-column list of
// one row per suggestion: an instrument or underlier row, a series row or a
// plain text row. The field sets the rows and the frame; the pop-up draws the
// rows, keeps the keyboard row the arrows move (and the mouse sets), tells
// its delegate of a clicked row, and closes on a press outside it, on any
// change of the focus window and when the application turns inactive. Row
// cells are made as their rows come into view. Main thread only.
class IntellisensePanel : public QWidget, public IntellisenseTableCellViewDelegate {
    Q_OBJECT
public:
    // The row height is given to the list when it is made.
    explicit IntellisensePanel(double tableRowHeight = 40.0);
    ~IntellisensePanel() override;

    IntellisenseTableView* tableView = nullptr;
    const double tableRowHeight;
    // The rows in the order shown; set before each showing, then reloadData.
    std::vector<IntellisenseObjectPtr> objectArray;
    // The keyboard row: the row Enter takes; none when no row is marked.
    std::optional<int> selectedRow;

    // `delegate` must implement IntellisensePanelDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate);

    // Shows the pop-up: clears the keyboard row and watches presses.
    void showWindow(QWidget* sender);
    // Hides it and ends the watch of presses.
    void closePanel();
    // Makes the rows again from objectArray.
    void reloadData();

    virtual void applyTheme();
    // The suggestion Enter takes: the only one, else the keyboard row's (the
    // last when the row lies past a shortened list); none when no row is marked.
    virtual IntellisenseObjectPtr selectedObject() const;
    virtual void selectPreviousRow();
    virtual void selectNextRow();

    // The cell made for the row, nullptr when it is not made (yet).
    IntellisenseTableCellView* cellAt(int row) const;
    // The width of the text in a plain text row.
    double plainTextWidth(const QString& text) const;
    // The width the list's vertical scroll bar takes from its rows when shown.
    int scrollBarRoom() const;
    // The width the widest instrument or underlier row of the list needs to
    // show its name whole (0 without such rows).
    double instrumentRowsWidth(const std::vector<IntellisenseObjectPtr>& rows) const;

    // IntellisenseTableCellViewDelegate
    void intellisenseCellMouseEntered(IntellisenseTableCellView& cell) override;
    void intellisenseCellMouseExited(IntellisenseTableCellView& cell) override;
    void intellisenseCellClicked(IntellisenseTableCellView& cell) override;

private:
    class RowsModel;

    void focusWindowChanged(QWindow* now);
    void moveKeyboardRow(int step);
    void markRow(std::optional<int> row, bool marked);
    void tableViewSelectionDidChange();
    // Makes the cells of the rows in view that have none.
    void makeVisibleCells();
    IntellisenseTableCellView* makeCell(int row);

    RowsModel* model_ = nullptr;
    std::vector<QPointer<IntellisenseTableCellView>> cells_;
    std::unique_ptr<EventMonitor> eventMonitor_;
    QPointer<QObject> delegateObject_;
    IntellisensePanelDelegate* delegate_ = nullptr;
    ObserverRegistration themeObserver_;
    QMetaObject::Connection focusWindowWatch_;
    QPointer<QWindow> lastFocusWindow_;
    // The field that showed the list, whose window keeps the focus.
    QPointer<QWidget> sender_;
    bool givingFocusBack_ = false;
};

} // namespace quantelo
