#pragma once

#include <QTableView>

namespace quantelo {

// The table of the suggestion pop-ups, on the palette's table-cell colour.
class IntellisenseTableView : public QTableView {
    Q_OBJECT
public:
    explicit IntellisenseTableView(QWidget* parent = nullptr);

protected:
    void changeEvent(QEvent* event) override;

private:
    void applyBackground();
};

} // namespace quantelo
