#pragma once

namespace quantelo {

// Installs the editor of the position-sizing calculator's account risk row
// into the property editors' table. Main thread, at launch.
void installAccountPropertyEditors();

} // namespace quantelo
