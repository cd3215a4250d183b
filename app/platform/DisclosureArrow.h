#pragma once

#include <QImage>

namespace quantelo {

// The arrow of every disclosure in the terminal (a table's group, a group of
// the Products panel, a group of the toolbar's panel): pointing down while
// what it discloses is open, to the right while it is closed. The bundle's
// "tableExplandArrowBack" and "tableExplandArrow" when it ships them, else
// its plain arrows ("arrowBack", "arrow"). Safe from any thread.
QImage disclosureArrow(bool open);

} // namespace quantelo
