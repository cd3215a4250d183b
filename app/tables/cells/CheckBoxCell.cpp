#include "tables/cells/CheckBoxCell.h"

namespace quantelo {

Qt::CheckState CheckBoxCell::nextState(Qt::CheckState current) {
    return current == Qt::Checked ? Qt::Unchecked : Qt::Checked;
}

void CheckBoxCell::nextCheckState() { setCheckState(nextState(checkState())); }

} // namespace quantelo
