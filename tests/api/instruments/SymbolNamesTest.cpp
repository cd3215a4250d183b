/*
 * Checks whether a symbol's names and overview come from its localisation map or from its
 * defaults, and when the cached texts are worked out again. The fixture runs each test in German
 * and puts the earlier language back afterwards, because the current locale is global. A language
 * change or a new default makes the texts stale; replacing the map alone does not. The order of
 * map changes, setter calls and reads is therefore what the cache test is about.
 */
#include "foundation/locale/AppLocale.h"
#include "instruments/SymbolInfo.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace quantelo {
namespace {

class SymbolNamesTest : public ::testing::Test {
protected:
    // The old language must be saved before it is overwritten. TearDown also runs after a failed
    // assertion, so later tests do not inherit German or French.
    void SetUp() override {
        saved_ = AppLocale::current();
        AppLocale::setCurrent(AppLocale::German);
    }
    void TearDown() override { AppLocale::setCurrent(saved_); }

    // With nullopt the symbol gets no map at all. The lambda moves out of both parameters, so it
    // is good for a single build.
    static SymbolInfo symbol(std::optional<std::map<std::string, InstrumentLocalizationGroup>> map,
                             std::string routeAppendix = "R1") {
        SymbolInfo info =
            test::SymbolBuilder()
                .with([&](SymbolInfo::Fields& fields) {
                    if (map) {
                        fields.localizationMap =
                            std::make_shared<const std::map<std::string, InstrumentLocalizationGroup>>(
                                std::move(*map));
                    }
                    fields.routeAppendix = std::move(routeAppendix);
                })
                .build();
        info.setDefaultSymbol("XAU");
        // The default full name already contains the route, while a localised one is put together
        // from the name, a colon and the appendix: "Gold" and "R1" give "Gold:R1".
        info.setDefaultFullSymbolName("XAU:R1");
        info.setDefaultOverview("Gold spot");
        return info;
    }

private:
    AppLocale saved_ = AppLocale::English;
};

// Which parts come from the German entry and which fall back to the defaults.
TEST_F(SymbolNamesTest, LocalisedPartsAndFallbacks) {
    struct Case {
        std::optional<std::map<std::string, InstrumentLocalizationGroup>> map;
        std::string appendix;
        std::string full, shortName, overview;
    };
    using Map = std::map<std::string, InstrumentLocalizationGroup>;
    // Each part falls back on its own: an empty name brings back both default names but keeps the
    // German overview, and the reverse. An empty appendix drops the colon as well. A map with only
    // a French entry counts as no translation in German.
    const std::vector<Case> cases = {
        {std::nullopt, "R1", "XAU:R1", "XAU", "Gold spot"},
        {Map{{"de", {"Gold", "Metal", ""}}}, "R1", "Gold:R1", "Gold", "Metal"},
        {Map{{"de", {"Gold", "Metal", ""}}}, "", "Gold", "Gold", "Metal"},
        {Map{{"de", {"", "Metal", ""}}}, "R1", "XAU:R1", "XAU", "Metal"},
        {Map{{"de", {"Gold", "", ""}}}, "R1", "Gold:R1", "Gold", "Gold spot"},
        {Map{{"fr", {"Or", "Métal", ""}}}, "R1", "XAU:R1", "XAU", "Gold spot"},
    };
    for (const auto& c : cases) {
        const auto info = symbol(c.map, c.appendix);
        EXPECT_EQ(info.fullSymbolName(), c.full);
        EXPECT_EQ(info.symbol(), c.shortName);
        EXPECT_EQ(info.overview(), c.overview);
    }
}

TEST_F(SymbolNamesTest, CacheFollowsTheLanguageAndTheDefaults) {
    using Map = std::map<std::string, InstrumentLocalizationGroup>;
    auto info = symbol(Map{{"de", {"Gold", "Metal", ""}}, {"fr", {"Or", "Métal", ""}}});
    EXPECT_EQ(info.symbol(), "Gold");

    // A new map on a current symbol changes nothing until something makes it stale.
    info.editFields().localizationMap = std::make_shared<const Map>(Map{{"de", {"Silber", "", ""}}});
    EXPECT_EQ(info.symbol(), "Gold");

    AppLocale::setCurrent(AppLocale::French);
    EXPECT_EQ(info.symbol(), "XAU") << "the new map has no French entry";
    info.editFields().localizationMap = std::make_shared<const Map>(Map{{"fr", {"Or", "Métal", ""}}});
    // The language is still French and the map has a French name, so the new default stays hidden
    // behind it until a language without an entry is chosen.
    info.setDefaultFullSymbolName("XAU (spot)");
    EXPECT_EQ(info.fullSymbolName(), "Or:R1") << "the setter only makes the texts stale";

    AppLocale::setCurrent(AppLocale::German);
    // The map now holds only French, so German shows the default set a few lines above.
    EXPECT_EQ(info.fullSymbolName(), "XAU (spot)");

    // Without a map the defaults hold in any language, so switching changes nothing.
    const auto plain = symbol(std::nullopt);
    AppLocale::setCurrent(AppLocale::French);
    EXPECT_EQ(plain.fullSymbolName(), "XAU:R1");

    // Localisations taken away keep the texts last worked out, each name alike.
    info.editFields().localizationMap.reset();
    // The language is French again and the removed map had a French name, yet the text from the
    // last German read remains. Without a map a language change does not work the texts out again.
    EXPECT_EQ(info.fullSymbolName(), "XAU (spot)");
    AppLocale::setCurrent(AppLocale::German);
    auto localized = symbol(Map{{"de", {"Gold", "Metal", ""}}});
    EXPECT_EQ(localized.symbol(), "Gold");
    // An empty map behaves like a missing one. Only symbol() was read before this point, yet the
    // full name and the overview are German too, so that one read worked out all three.
    localized.editFields().localizationMap = std::make_shared<const Map>();
    EXPECT_EQ(localized.fullSymbolName(), "Gold:R1");
    EXPECT_EQ(localized.symbol(), "Gold");
    EXPECT_EQ(localized.overview(), "Metal");
}

} // namespace
} // namespace quantelo
