// The class table of stored property values: the 37 "type" names the format
// writes and reads, with the decoder of each class. A class gets its decoder
// here when it is built; until then its stored values are kept as they stand.
// The table names every kind, so it sits with the kinds; the encoder
// (properties/model) declares it.

#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/ColoringMethodSourceTableDynProperty.h"
#include "properties/kinds/ColoringMethodVolumeTableDynProperty.h"
#include "properties/kinds/ConnectionSelectorDynproperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/kinds/FontDynProperty.h"
#include "properties/kinds/FreeSpaceProperty.h"
#include "properties/kinds/HotkeyDynProperty.h"
#include "properties/kinds/LevelsTableDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/MultiSelectAccountDynProperty.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "properties/kinds/NameDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/kinds/RespondersDynProperty.h"
#include "properties/kinds/StackDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/kinds/TestConnectionDynProperty.h"
#include "properties/kinds/TimePickerDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/LabelDynProperty.h"
#include "properties/model/LineDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"

namespace quantelo {

namespace {

// Each row pairs a stored class name with the function that rebuilds that class from its JSON
// record, and a null pointer marks a class without a decoder: PriceDynProperty,
// DatePeriodControlDynProperty and ChartAggregationsCollectionDynProperty, so 34 of the 37 rows
// can decode. Whoever walks the table must test the pointer before calling it. The names are part
// of the saved format, so they are matched letter by letter and must outlive a renaming of the C++
// class: ConnectionSelectorDynproperty keeps its small p, and MultiSelectAccountDynProperty and
// MultiselectDynProperty differ in their capital S. The two strings of a row are equal except for
// PointsTableDynProperty, whose last one is TableDynProperty.
constexpr DynPropertyClass kClasses[] = {
    {"LabelDynProperty", &LabelDynProperty::decode, "LabelDynProperty"},
    {"PriceDynProperty", nullptr, "PriceDynProperty"},
    {"BoolDynProperty", &BoolDynProperty::decode, "BoolDynProperty"},
    {"SelectSymbolDynProperty", &SelectSymbolDynProperty::decode, "SelectSymbolDynProperty"},
    {"SelectAccountDynProperty", &SelectAccountDynProperty::decode, "SelectAccountDynProperty"},
    {"MultiSelectAccountDynProperty", &MultiSelectAccountDynProperty::decode,
     "MultiSelectAccountDynProperty"},
    {"HotkeyDynProperty", &HotkeyDynProperty::decode, "HotkeyDynProperty"},
    {"LineStyleDynProperty", &LineStyleDynProperty::decode, "LineStyleDynProperty"},
    {"BoolStripeDynProperty", &BoolStripeDynProperty::decode, "BoolStripeDynProperty"},
    {"DecimalNumberDynProperty", &DecimalNumberDynProperty::decode, "DecimalNumberDynProperty"},
    {"IntDynProperty", &IntDynProperty::decode, "IntDynProperty"},
    {"DatePickerDynProperty", &DatePickerDynProperty::decode, "DatePickerDynProperty"},
    {"DatePeriodControlDynProperty", nullptr, "DatePeriodControlDynProperty"},
    {"ColorDynProperty", &ColorDynProperty::decode, "ColorDynProperty"},
    {"StringDynProperty", &StringDynProperty::decode, "StringDynProperty"},
    {"NameDynProperty", &NameDynProperty::decode, "NameDynProperty"},
    {"FreeSpaceProperty", &FreeSpaceProperty::decode, "FreeSpaceProperty"},
    {"LineDynProperty", &LineDynProperty::decode, "LineDynProperty"},
    {"ColorDoubleDynProperty", &ColorDoubleDynProperty::decode, "ColorDoubleDynProperty"},
    {"GroupDynProperty", &GroupDynProperty::decode, "GroupDynProperty"},
    {"CheckListDynProperty", &CheckListDynProperty::decode, "CheckListDynProperty"},
    {"TestConnectionDynProperty", &TestConnectionDynProperty::decode, "TestConnectionDynProperty"},
    {"FontDynProperty", &FontDynProperty::decode, "FontDynProperty"},
    {"AlignmentDynProperty", &AlignmentDynProperty::decode, "AlignmentDynProperty"},
    {"IntPopUpDynProperty", &IntPopUpDynProperty::decode, "IntPopUpDynProperty"},
    {"PopUpDynProperty", &PopUpDynProperty::decode, "PopUpDynProperty"},
    {"ConnectionSelectorDynproperty", &ConnectionSelectorDynproperty::decode,
     "ConnectionSelectorDynproperty"},
    {"RespondersDynProperty", &RespondersDynProperty::decode, "RespondersDynProperty"},
    {"PointsTableDynProperty", &PointsTableDynProperty::decode, "TableDynProperty"},
    {"TimePickerDynProperty", &TimePickerDynProperty::decode, "TimePickerDynProperty"},
    {"StackDynProperty", &StackDynProperty::decode, "StackDynProperty"},
    {"ColoringMethodSourceTableDynProperty", &ColoringMethodSourceTableDynProperty::decode,
     "ColoringMethodSourceTableDynProperty"},
    {"ColoringMethodVolumeTableDynProperty", &ColoringMethodVolumeTableDynProperty::decode,
     "ColoringMethodVolumeTableDynProperty"},
    {"DoubleRadioBoxProperty", &DoubleRadioBoxProperty::decode, "DoubleRadioBoxProperty"},
    {"ChartAggregationsCollectionDynProperty", nullptr, "ChartAggregationsCollectionDynProperty"},
    {"LevelsTableDynProperty", &LevelsTableDynProperty::decode, "LevelsTableDynProperty"},
    {"MultiselectDynProperty", &MultiselectDynProperty::decode, "MultiselectDynProperty"},
};
// Stops the build when a row is added or dropped without a matching change of the number, so that
// a name cannot vanish from the saved format unnoticed. Giving a class its decoder replaces a
// nullptr inside an existing row and leaves the count at 37; a new kind makes it 38 and needs this
// line changed as well. Only the number of rows is checked: a name entered twice, or one paired
// with the decoder of another class, still compiles, so compare both strings and the pointer when
// editing a row.
static_assert(std::size(kClasses) == 37);

} // namespace

// Hands out a view of the array, not a copy: the span is a pointer and a length of 37, and it
// stays valid for the whole run because kClasses has static storage. The array itself is visible
// in this source file alone, so this function is the way in for other code. The elements are const
// and fixed at compile time, which means the table can be read during the start-up of other static
// objects without depending on their order. Rows come in the order written above.
std::span<const DynPropertyClass> dynPropertyClassTable() noexcept { return kClasses; }

} // namespace quantelo
