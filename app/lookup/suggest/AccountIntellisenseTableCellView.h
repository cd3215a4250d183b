#pragma once

#include "lookup/suggest/IntellisenseTableCellView.h"

class QLabel;

namespace quantelo {

// A row that is a plain text: an account, a message type.
class AccountIntellisenseTableCellView final : public IntellisenseTableCellView {
    Q_OBJECT
public:
    explicit AccountIntellisenseTableCellView(QWidget* parent = nullptr);

    QLabel* labelAccount = nullptr;

    // The width of the label's text.
    double textWidth() const;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace quantelo
