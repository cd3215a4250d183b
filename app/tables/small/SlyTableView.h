#pragma once

#include <QPointer>
#include <QTableWidget>

class QEvent;

namespace quantelo {

class SlyTableView;

// Decides for a SlyTableView which of its widgets may take the keyboard focus
// and hears of every reload.
class SlyTableViewDelegate {
public:
    virtual ~SlyTableViewDelegate() = default;
    virtual bool slyTableViewValidateProposedFirstResponder(SlyTableView& tableView, QWidget* proposed,
                                                            const QEvent* event) = 0;
    virtual void slyTableViewDidReloadData(SlyTableView& tableView) = 0;
};

// A table of row widgets whose delegate (held weakly through `lifetime`)
// answers the focus question and is told after each reload. Main thread only.
class SlyTableView : public QTableWidget {
    Q_OBJECT
public:
    explicit SlyTableView(QWidget* parent = nullptr);

    void setSlyDelegate(SlyTableViewDelegate* delegate, QObject* lifetime);
    SlyTableViewDelegate* slyDelegate() const;

    // The delegate's answer; without one, a widget of the table may take the focus.
    bool validateProposedFirstResponder(QWidget* proposed, const QEvent* event);
    // Redraws every row, then tells the delegate once.
    void reloadData();

private:
    SlyTableViewDelegate* slyDelegate_ = nullptr;
    QPointer<QObject> slyDelegateLifetime_;
};

} // namespace quantelo
