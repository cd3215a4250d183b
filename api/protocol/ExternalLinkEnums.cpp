/*
 * Supplies the case table of BrandingToolExtResource and has the macro define its conversions from
 * it.
 */
#include "protocol/ExternalLinkEnums.h"

#include "protocol/EnumTable.h"

namespace quantelo {

namespace {

// Raw values 0 to 7 make eight slots for seven rows: slot 5 stays a gap and gives nullopt, slot 6
// holds position 5, youtube.
constexpr EnumCase<BrandingToolExtResource> kBrandingToolExtResourceCases[] = {
    {BrandingToolExtResource::none, "none"},
    {BrandingToolExtResource::linkTokenLang, "linkTokenLang"},
    {BrandingToolExtResource::tradingCentral, "tradingCentral"},
    {BrandingToolExtResource::autochartist, "autochartist"},
    {BrandingToolExtResource::autochartistIFrame, "autochartistIFrame"},
    {BrandingToolExtResource::youtube, "youtube"},
    {BrandingToolExtResource::webContainer, "webContainer"},
};

} // namespace

QUANTELO_DEFINE_PROTOCOL_ENUM(BrandingToolExtResource, kBrandingToolExtResourceCases)

} // namespace quantelo
