#pragma once

namespace quantelo {

// Installs the editors of the instrument and account rows (the selector
// views) into the property editors' table. Main thread, at launch.
void installLookupPropertyEditors();

} // namespace quantelo
