/*
 * Carries a click on a row's box to the node behind it, then posts the notification, so a listener
 * finds the node already changed.
 */
#include "lookup/tree/InstrumentCellView.h"

#include "lookup/tree/FilteredObject.h"
#include "platform/NotificationCenter.h"
#include "platform/QueueAffinity.h"

#include <QCheckBox>

namespace quantelo {

InstrumentCellView::InstrumentCellView(QWidget* parent) : KXTableCellView(parent) {}

void InstrumentCellView::actionCheckBoxCellView(QObject* sender) {
    assertOnMainThread();
    auto* box = qobject_cast<QCheckBox*>(sender);
    if (!box) {
        return;
    }
    // A partially checked box counts as unchecked here.
    if (const auto node = filteredObject.lock()) {
        (*node)->setChecked(box->checkState() == Qt::Checked);
    }
    if (notifications) {
        notifications->post(checkBoxEventNotification);
    }
}

} // namespace quantelo
