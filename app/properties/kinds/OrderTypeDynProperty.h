#pragma once

#include "properties/model/IntPopUpDynProperty.h"

#include <QPointer>

class QWidget;

namespace quantelo {

// An integer pop-up of the order forms (order type, leverage) and of the
// price alert form. The order type's row (marksStopLimitInsteadStop) has an
// information icon beside the chosen title while the value is 100 (a stop
// limit placed instead of a stop); the others none, whatever their value. Its
// stored form is the integer pop-up's, but a stored one is never read back:
// the forms build these rows from the order. Main thread only.
class OrderTypeDynProperty : public IntPopUpDynProperty {
public:
    using IntPopUpDynProperty::IntPopUpDynProperty;
    QUANTELO_DYN_PROPERTY_CLASS(OrderTypeDynProperty)

    static constexpr int kInfoValue = 100;

    // Whether the values are order types, whose value 100 gets the note; set
    // before the editor is built.
    bool marksStopLimitInsteadStop = false;

    // The 16×16 icon inside the editor, set by the editor when it is built.
    QPointer<QWidget> infoView;

    // Shows the icon 10 points right of the chosen title (3 from the top) when
    // the editor and the icon exist and the value is 100; hides it otherwise.
    void updateInfoView();

protected:
    void valueApplied(int value) override;
};

} // namespace quantelo
