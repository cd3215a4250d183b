// The class table of stored property values: the 37 "type" names the format
// writes and reads, with the decoder of each class. A class gets its decoder
// here when it is built; until then its stored values are kept as they stand.

#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/ColorDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/PopUpDynProperty.h"

namespace quantelo {

namespace {

// Each row pairs a class name with its decoder, and nullptr marks a class that has none: nine rows
// have a decoder, 28 do not. Names must keep their exact spelling, including the small p in
// ConnectionSelectorDynproperty, because className returns the class identifier letter for letter.
// First and last name agree except for PointsTableDynProperty, which ends in TableDynProperty, so
// don't level that row. To give a class its decoder, include its header and replace the nullptr.
// EmptyDynProperty has a decode function but no row here.
constexpr DynPropertyClass kClasses[] = {
    {"LabelDynProperty", nullptr, "LabelDynProperty"},
    {"PriceDynProperty", nullptr, "PriceDynProperty"},
    {"BoolDynProperty", &BoolDynProperty::decode, "BoolDynProperty"},
    {"SelectSymbolDynProperty", nullptr, "SelectSymbolDynProperty"},
    {"SelectAccountDynProperty", nullptr, "SelectAccountDynProperty"},
    {"MultiSelectAccountDynProperty", nullptr, "MultiSelectAccountDynProperty"},
    {"HotkeyDynProperty", nullptr, "HotkeyDynProperty"},
    {"LineStyleDynProperty", nullptr, "LineStyleDynProperty"},
    {"BoolStripeDynProperty", &BoolStripeDynProperty::decode, "BoolStripeDynProperty"},
    {"DecimalNumberDynProperty", nullptr, "DecimalNumberDynProperty"},
    {"IntDynProperty", &IntDynProperty::decode, "IntDynProperty"},
    {"DatePickerDynProperty", nullptr, "DatePickerDynProperty"},
    {"DatePeriodControlDynProperty", nullptr, "DatePeriodControlDynProperty"},
    {"ColorDynProperty", &ColorDynProperty::decode, "ColorDynProperty"},
    {"StringDynProperty", nullptr, "StringDynProperty"},
    {"NameDynProperty", nullptr, "NameDynProperty"},
    {"FreeSpaceProperty", nullptr, "FreeSpaceProperty"},
    {"LineDynProperty", nullptr, "LineDynProperty"},
    {"ColorDoubleDynProperty", &ColorDoubleDynProperty::decode, "ColorDoubleDynProperty"},
    {"GroupDynProperty", &GroupDynProperty::decode, "GroupDynProperty"},
    {"CheckListDynProperty", &CheckListDynProperty::decode, "CheckListDynProperty"},
    {"TestConnectionDynProperty", nullptr, "TestConnectionDynProperty"},
    {"FontDynProperty", nullptr, "FontDynProperty"},
    {"AlignmentDynProperty", nullptr, "AlignmentDynProperty"},
    {"IntPopUpDynProperty", &IntPopUpDynProperty::decode, "IntPopUpDynProperty"},
    {"PopUpDynProperty", &PopUpDynProperty::decode, "PopUpDynProperty"},
    {"ConnectionSelectorDynproperty", nullptr, "ConnectionSelectorDynproperty"},
    {"RespondersDynProperty", nullptr, "RespondersDynProperty"},
    {"PointsTableDynProperty", nullptr, "TableDynProperty"},
    {"TimePickerDynProperty", nullptr, "TimePickerDynProperty"},
    {"StackDynProperty", nullptr, "StackDynProperty"},
    {"ColoringMethodSourceTableDynProperty", nullptr, "ColoringMethodSourceTableDynProperty"},
    {"ColoringMethodVolumeTableDynProperty", nullptr, "ColoringMethodVolumeTableDynProperty"},
    {"DoubleRadioBoxProperty", nullptr, "DoubleRadioBoxProperty"},
    {"ChartAggregationsCollectionDynProperty", nullptr, "ChartAggregationsCollectionDynProperty"},
    {"LevelsTableDynProperty", nullptr, "LevelsTableDynProperty"},
    {"MultiselectDynProperty", nullptr, "MultiselectDynProperty"},
};
// The array takes its size from the rows, so a dropped or added row stops the build until this
// number is changed too. It only counts: a misspelled name, or one entered twice in place of
// another, still compiles.
static_assert(std::size(kClasses) == 37);

} // namespace

// The span views the constant array without copying it and stays valid for the whole run, so
// callers may keep it. Rows come in the order written above. A caller has to test a row's decoder
// for null before calling it.
std::span<const DynPropertyClass> dynPropertyClassTable() noexcept { return kClasses; }

} // namespace quantelo
