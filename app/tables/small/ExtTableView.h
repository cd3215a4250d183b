#pragma once

#include <QMenu>
#include <QPointer>
#include <QTableWidget>

namespace quantelo {

class ExtTableView;

// Hears every press and release of an ExtTableView with the row and column
// under the pointer (-1 where there is none), and may give its context menu.
class ExtTableViewDelegate {
public:
    virtual ~ExtTableViewDelegate() = default;
    virtual void extTableViewRightMouseDown(ExtTableView& /*tableView*/, int /*row*/, int /*column*/) {}
    virtual void extTableViewRightMouseUp(ExtTableView& /*tableView*/, int /*row*/, int /*column*/) {}
    virtual void extTableViewMouseDown(ExtTableView& /*tableView*/, int /*row*/, int /*column*/) {}
    virtual void extTableViewMouseUp(ExtTableView& /*tableView*/, int /*row*/, int /*column*/) {}
    // None leaves the table's own menu.
    virtual QMenu* extTableViewMenu(ExtTableView& /*tableView*/, int /*row*/, int /*column*/) {
        return nullptr;
    }
};

// A table that reports presses, releases and menu requests to its delegate
// (held weakly through `lifetime`) before handling them as usual, so that
// selection and clicks keep working. Main thread only.
class ExtTableView : public QTableWidget {
    Q_OBJECT
public:
    explicit ExtTableView(QWidget* parent = nullptr);

    void setExtDelegate(ExtTableViewDelegate* delegate, QObject* lifetime);
    ExtTableViewDelegate* extDelegate() const;

    // The table's own context menu; none by default.
    void setMenu(QMenu* menu) { menu_ = menu; }
    QMenu* menu() const { return menu_; }
    // The menu for a request at the point (viewport coordinates): the
    // delegate's, else the table's own.
    QMenu* menuForPoint(const QPoint& point);
    // The row and column under a viewport point, -1 where there is none.
    std::pair<int, int> cellAt(const QPoint& point) const;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    ExtTableViewDelegate* extDelegate_ = nullptr;
    QPointer<QObject> extDelegateLifetime_;
    QPointer<QMenu> menu_;
};

} // namespace quantelo
