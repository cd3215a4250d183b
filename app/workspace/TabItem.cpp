/*
 * Counts each request to rebuild the label and changes nothing else.
 */
#include "workspace/TabItem.h"

namespace quantelo {

void TabItem::rebuildLabel() { ++rebuildCount_; }

} // namespace quantelo
