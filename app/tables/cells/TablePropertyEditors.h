#pragma once

namespace quantelo {

// Installs the editors of the property rows whose controls live with the
// tables (the volume colouring rules table) into the property editors'
// table. Main thread, at launch.
void installTablePropertyEditors();

} // namespace quantelo
