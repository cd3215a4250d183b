// The class table of stored property values: the 37 "type" names the format
// writes and reads, with the decoder of each class. A class gets its decoder
// here when it is built; until then its stored values are kept as they stand.
// The table names every kind, so it sits with the kinds; the encoder
// (properties/model) declares it.

#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/ColorDoubleDynProperty.h"
#include "properties/kinds/ColorDynProperty.h"
#include "properties/kinds/DatePickerDynProperty.h"
#include "properties/kinds/DecimalNumberDynProperty.h"
#include "properties/kinds/DoubleRadioBoxProperty.h"
#include "properties/kinds/NameDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/model/BoolDynProperty.h"
#include "properties/model/BoolStripeDynProperty.h"
#include "properties/model/CheckListDynProperty.h"
#include "properties/model/DynPropertyEncoder.h"
#include "properties/model/GroupDynProperty.h"
#include "properties/model/IntDynProperty.h"
#include "properties/model/IntPopUpDynProperty.h"
#include "properties/model/PopUpDynProperty.h"
#include "properties/model/SelectAccountDynProperty.h"
#include "properties/model/SelectSymbolDynProperty.h"

namespace quantelo {

namespace {

constexpr DynPropertyClass kClasses[] = {
    {"LabelDynProperty", nullptr, "LabelDynProperty"},
    {"PriceDynProperty", nullptr, "PriceDynProperty"},
    {"BoolDynProperty", &BoolDynProperty::decode, "BoolDynProperty"},
    {"SelectSymbolDynProperty", &SelectSymbolDynProperty::decode, "SelectSymbolDynProperty"},
    {"SelectAccountDynProperty", &SelectAccountDynProperty::decode, "SelectAccountDynProperty"},
    {"MultiSelectAccountDynProperty", nullptr, "MultiSelectAccountDynProperty"},
    {"HotkeyDynProperty", nullptr, "HotkeyDynProperty"},
    {"LineStyleDynProperty", nullptr, "LineStyleDynProperty"},
    {"BoolStripeDynProperty", &BoolStripeDynProperty::decode, "BoolStripeDynProperty"},
    {"DecimalNumberDynProperty", &DecimalNumberDynProperty::decode, "DecimalNumberDynProperty"},
    {"IntDynProperty", &IntDynProperty::decode, "IntDynProperty"},
    {"DatePickerDynProperty", &DatePickerDynProperty::decode, "DatePickerDynProperty"},
    {"DatePeriodControlDynProperty", nullptr, "DatePeriodControlDynProperty"},
    {"ColorDynProperty", &ColorDynProperty::decode, "ColorDynProperty"},
    {"StringDynProperty", &StringDynProperty::decode, "StringDynProperty"},
    {"NameDynProperty", &NameDynProperty::decode, "NameDynProperty"},
    {"FreeSpaceProperty", nullptr, "FreeSpaceProperty"},
    {"LineDynProperty", nullptr, "LineDynProperty"},
    {"ColorDoubleDynProperty", &ColorDoubleDynProperty::decode, "ColorDoubleDynProperty"},
    {"GroupDynProperty", &GroupDynProperty::decode, "GroupDynProperty"},
    {"CheckListDynProperty", &CheckListDynProperty::decode, "CheckListDynProperty"},
    {"TestConnectionDynProperty", nullptr, "TestConnectionDynProperty"},
    {"FontDynProperty", nullptr, "FontDynProperty"},
    {"AlignmentDynProperty", &AlignmentDynProperty::decode, "AlignmentDynProperty"},
    {"IntPopUpDynProperty", &IntPopUpDynProperty::decode, "IntPopUpDynProperty"},
    {"PopUpDynProperty", &PopUpDynProperty::decode, "PopUpDynProperty"},
    {"ConnectionSelectorDynproperty", nullptr, "ConnectionSelectorDynproperty"},
    {"RespondersDynProperty", nullptr, "RespondersDynProperty"},
    {"PointsTableDynProperty", nullptr, "TableDynProperty"},
    {"TimePickerDynProperty", nullptr, "TimePickerDynProperty"},
    {"StackDynProperty", nullptr, "StackDynProperty"},
    {"ColoringMethodSourceTableDynProperty", nullptr, "ColoringMethodSourceTableDynProperty"},
    {"ColoringMethodVolumeTableDynProperty", nullptr, "ColoringMethodVolumeTableDynProperty"},
    {"DoubleRadioBoxProperty", &DoubleRadioBoxProperty::decode, "DoubleRadioBoxProperty"},
    {"ChartAggregationsCollectionDynProperty", nullptr, "ChartAggregationsCollectionDynProperty"},
    {"LevelsTableDynProperty", nullptr, "LevelsTableDynProperty"},
    {"MultiselectDynProperty", nullptr, "MultiselectDynProperty"},
};
static_assert(std::size(kClasses) == 37);

} // namespace

std::span<const DynPropertyClass> dynPropertyClassTable() noexcept { return kClasses; }

} // namespace quantelo
