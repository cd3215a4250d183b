#pragma once

#include "lookup/tree/InstrumentCellView.h"

#include <QPointer>

class QCheckBox;
class QLabel;

namespace quantelo {

class InstrumentTypeSignTextField;

// The row of an instrument type in the lookup tree: the check box, the type's
// coloured plate and its name with the number of symbols. The check box
// checks or unchecks the row's node. Main thread only.
class LookupInstrumentTypeCell : public InstrumentCellView {
    Q_OBJECT
public:
    static constexpr const char* identifier = "InstrumentTypeCell";

    explicit LookupInstrumentTypeCell(QWidget* parent = nullptr);

    QPointer<QCheckBox> selectCheckBox;
    // The room of the check box; 0 hides it.
    int selectCheckBoxWidth = 18;
    QPointer<InstrumentTypeSignTextField> instrumentTypeSign;
    // The name and the number of symbols; also the cell's text field.
    QPointer<QLabel> instrumentTypeText;
    // The content, the cell's whole size.
    QPointer<QWidget> view;

    // Places the parts after a change of the check box's room.
    void layoutContent();

protected:
    void resizeEvent(QResizeEvent* event) override;
};

} // namespace quantelo
