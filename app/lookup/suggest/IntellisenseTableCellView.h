#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

namespace quantelo {

class IntellisenseTableCellView;

// Told when the mouse enters or leaves a row cell of the suggestion pop-up,
// or clicks it (held weakly: the implementer must be a QObject).
class IntellisenseTableCellViewDelegate {
public:
    virtual ~IntellisenseTableCellViewDelegate() = default;
    virtual void intellisenseCellMouseEntered(IntellisenseTableCellView& cell) = 0;
    virtual void intellisenseCellMouseExited(IntellisenseTableCellView& cell) = 0;
    virtual void intellisenseCellClicked(IntellisenseTableCellView& cell) = 0;
};

// A row of the suggestion pop-up: it follows the mouse, marks itself while
// emphasized (the mouse over it, or the pop-up's keyboard row on an
// instrument row) and paints its background in the table-cell colour read at
// each drawing, the mark in the selection colour taken when it was made. A
// cell made under a resting mouse starts marked. Main thread only.
class IntellisenseTableCellView : public QWidget {
    Q_OBJECT
public:
    explicit IntellisenseTableCellView(QWidget* parent = nullptr);

    // The cell's row in the pop-up's list; -1 while it stands for none.
    int row = -1;
    const QColor selectedColor;

    bool isEmphasized() const { return emphasized_; }
    void setEmphasized(bool emphasized);

    // `delegate` must implement IntellisenseTableCellViewDelegate; nullptr unsets it.
    void setDelegate(QObject* delegate);
    IntellisenseTableCellViewDelegate* delegate() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool emphasized_ = false;
    QPointer<QObject> delegateObject_;
    IntellisenseTableCellViewDelegate* delegate_ = nullptr;
};

} // namespace quantelo
