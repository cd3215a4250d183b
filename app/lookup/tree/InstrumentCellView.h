#pragma once

#include "controls/views/KXTableCellView.h"
#include "platform/NotificationCenter.h"

#include <QPointer>

#include <memory>

class QCheckBox;

namespace quantelo {

class FilteredObject;

// The base cell of the instrument lookup tree's rows: a check box that checks
// or unchecks the row's node, the type badge and the theme's icon (from the
// base cell). The node is held weakly: a row may outlive it. Main thread only.
class InstrumentCellView : public KXTableCellView {
    Q_OBJECT
public:
    // Posted on `notifications` after every click of a row's box, also when
    // its node is gone.
    static constexpr const char* checkBoxEventNotification = "instrumentLookupCheckBoxEvent";

    explicit InstrumentCellView(QWidget* parent = nullptr);

    QPointer<QCheckBox> checkBox;
    // The box's width; 0 hides it.
    int checkBoxWidth = 0;
    std::weak_ptr<FilteredObject* const> filteredObject;
    // The centre the lookup's owner hands the rows; none: nothing is posted.
    std::shared_ptr<NotificationCenter> notifications;

    // The box's action: the node, while it exists, takes the box's state.
    // A sender that is not a check box does nothing.
    void actionCheckBoxCellView(QObject* sender);
};

} // namespace quantelo
