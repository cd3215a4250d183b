/*
 * Ties a table widget to a weakly held delegate: each use goes through slyDelegate(), which
 * answers null once the lifetime object is destroyed, so calls then take the path without a
 * delegate.
 */
#include "tables/small/SlyTableView.h"

namespace quantelo {

SlyTableView::SlyTableView(QWidget* parent) : QTableWidget(parent) {}

void SlyTableView::setSlyDelegate(SlyTableViewDelegate* delegate, QObject* lifetime) {
    // Without a lifetime object nothing could tell when the delegate dies, so it is dropped.
    slyDelegate_ = lifetime != nullptr ? delegate : nullptr;
    slyDelegateLifetime_ = lifetime;
}

SlyTableViewDelegate* SlyTableView::slyDelegate() const {
    return slyDelegateLifetime_.isNull() ? nullptr : slyDelegate_;
}

bool SlyTableView::validateProposedFirstResponder(QWidget* proposed, const QEvent* event) {
    if (auto* delegate = slyDelegate()) {
        return delegate->slyTableViewValidateProposedFirstResponder(*this, proposed, event);
    }
    // isAncestorOf is false for the widget itself, so the table is tested separately.
    return proposed != nullptr && (proposed == this || isAncestorOf(proposed));
}

void SlyTableView::reloadData() {
    viewport()->update();
    if (auto* delegate = slyDelegate()) {
        delegate->slyTableViewDidReloadData(*this);
    }
}

} // namespace quantelo
