#pragma once

#include "theme/Colors.h"
#include "theme/KXColor.h"

namespace quantelo {

// A palette entry as a pair per theme: the colour tables' colour of the entry
// for each theme (the palette's colour now for both when the tables name none
// for the entry). The tables are read once. Main thread.
KXColor themedColor(ColorEntry entry);

// A stored colour of a view that starts from a palette entry, as the view
// takes it back: a pair whose two halves are one theme's colour of the entry
// was stored while the view followed the palette (under that theme only), so
// it reads as the entry's pair again; any other pair is the user's and stays.
KXColor followingPalette(const KXColor& stored, ColorEntry entry);

} // namespace quantelo
