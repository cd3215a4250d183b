// The heatmap model: instruments filed by sector and industry, every level
// ordered by market capitalisation, the nested layout with its borders and
// headers, and the tiles' cached texts.

#include "services/HeatmapHolder.h"

#include "foundation/locale/AppLocale.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "instruments/SymbolInfo.h"
#include "services/HeatmapOrdering.h"
#include "services/IndustryHeatmapItem.h"
#include "services/InstrumentHeatmapItem.h"
#include "services/SectorHeatmapItem.h"
#include "support/SymbolBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace quantelo {
namespace {

struct HeatmapListing {
    std::optional<std::int64_t> sector;
    std::optional<std::int64_t> industry;
    std::optional<double> marketCap;
};

std::shared_ptr<InstrumentHeatmapItem> heatmapTile(const HeatmapListing& listing, std::string name = "X",
                                                   std::optional<HeatmapEntry> entry = std::nullopt) {
    auto instrument = std::make_shared<Instrument>();
    instrument->sectorID = listing.sector;
    instrument->industryID = listing.industry;
    instrument->marketCap = listing.marketCap;
    return std::make_shared<InstrumentHeatmapItem>(
        test::SymbolBuilder().name(std::move(name)).instrument(instrument).shared(), entry);
}

std::vector<double> heatmapCaps(const auto& items) {
    std::vector<double> caps;
    for (const auto& item : items)
        caps.push_back(item->marketCap());
    return caps;
}

bool heatmapInside(const HeatmapRect& inner, const HeatmapRect& outer) {
    constexpr double slack = 1e-9;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

TEST(HeatmapHolderTest, InstrumentsWithoutSectorOrIndustryAreLeftOut) {
    HeatmapHolder holder;
    const std::vector<HeatmapListing> left{
        {std::nullopt, 1, 10}, {1, std::nullopt, 10}, {-1, 1, 10}, {1, -2, 10}};
    for (const auto& listing : left)
        holder.add(heatmapTile(listing));
    holder.add(std::make_shared<InstrumentHeatmapItem>(test::SymbolBuilder().shared(), std::nullopt));
    holder.add(std::make_shared<InstrumentHeatmapItem>(nullptr, std::nullopt));
    EXPECT_TRUE(holder.sectorItems().empty());
    EXPECT_EQ(holder.marketCap(), 0);
}

TEST(HeatmapHolderTest, OneSectorAndIndustryHoldTheirInstrumentsAndSumThem) {
    HeatmapHolder holder;
    holder.add(heatmapTile({7, 70, 30}));
    holder.add(heatmapTile({8, 80, 5}));
    holder.add(heatmapTile({7, 70, 12}));
    holder.add(heatmapTile({7, 71, std::nullopt}));

    ASSERT_EQ(holder.sectorItems().size(), 2u);
    const auto& first = holder.sectorItems()[0];
    EXPECT_EQ(holder.sectorMap().at(7), first) << "in the order of their first instrument";
    EXPECT_EQ(first->marketCap(), 42);
    ASSERT_EQ(first->industryItems().size(), 2u);
    EXPECT_EQ(first->industryMap().at(70)->instrumentItems().size(), 2u);
    EXPECT_EQ(first->industryMap().at(70)->marketCap(), 42);
    EXPECT_EQ(first->industryMap().at(71)->marketCap(), 0);
    EXPECT_EQ(holder.marketCap(), 47);
}

TEST(HeatmapHolderTest, EveryListIsOrderedLargestFirstAndTiesKeepTheirOrder) {
    std::vector<std::shared_ptr<InstrumentHeatmapItem>> tiles{
        heatmapTile({1, 1, std::nullopt}, "absent"), heatmapTile({1, 1, 3}, "three"),
        heatmapTile({1, 1, 0}, "zero"), heatmapTile({1, 1, NAN}, "not a number")};
    orderByMarketCap(tiles);
    std::vector<std::string> names;
    for (const auto& tile : tiles)
        names.push_back(tile->symbol()->name());
    EXPECT_EQ(names, (std::vector<std::string>{"three", "absent", "zero", "not a number"}));

    std::vector<std::shared_ptr<InstrumentHeatmapItem>> none;
    orderByMarketCap(none);
    EXPECT_TRUE(none.empty());

    // The whole tree: sectors 5, 9, 7; within them industries and instruments.
    HeatmapHolder holder;
    holder.add(heatmapTile({1, 10, 5}));
    holder.add(heatmapTile({2, 20, 4}));
    holder.add(heatmapTile({2, 21, 5}));
    holder.add(heatmapTile({3, 30, 2}));
    holder.add(heatmapTile({3, 30, 5}));
    holder.add(heatmapTile({3, 31, std::nullopt}, "first of 31"));
    holder.add(heatmapTile({3, 32, 0}, "first of 32"));
    holder.sortItems();
    EXPECT_EQ(heatmapCaps(holder.sectorItems()), (std::vector<double>{9, 7, 5}));
    EXPECT_EQ(heatmapCaps(holder.sectorItems()[0]->industryItems()), (std::vector<double>{5, 4}));
    const auto& third = holder.sectorItems()[1]->industryItems();
    EXPECT_EQ(heatmapCaps(third), (std::vector<double>{7, 0, 0}));
    EXPECT_EQ(third[1]->instrumentItems()[0]->symbol()->name(), "first of 31")
        << "equal industries keep order";
    EXPECT_EQ(heatmapCaps(third[0]->instrumentItems()), (std::vector<double>{5, 2}));
}

TEST(HeatmapHolderTest, ASectorGetsAHeaderFromFiftyInside) {
    const HeatmapRect parent{0, 0, 200, 200};
    struct Case {
        double contentHeight;
        bool header;
    };
    for (const Case c : {Case{49.9, false}, Case{50.0, true}}) {
        SCOPED_TRACE(c.contentHeight);
        SectorHeatmapItem sector("S");
        // At the parent's left, right and bottom edges: only the top border.
        const HeatmapRect rect{0, 200 - (c.contentHeight + 1.25), 200, c.contentHeight + 1.25};
        sector.layout(true, rect, parent);
        EXPECT_TRUE(sector.needDrawBorder());
        EXPECT_EQ(sector.needDrawHeader(), c.header);
        const double header = c.header ? 17.0 : 0.0;
        EXPECT_DOUBLE_EQ(sector.calcRect().y, rect.y + 1.25 + header);
        EXPECT_DOUBLE_EQ(sector.calcRect().height, c.contentHeight - header);
        EXPECT_DOUBLE_EQ(sector.calcRect().width, 200);
    }
    SectorHeatmapItem unframed("S");
    unframed.layout(false, {10, 10, 80, 80}, parent);
    EXPECT_EQ(unframed.calcRect(), (HeatmapRect{10, 10, 80, 80}));
    EXPECT_FALSE(unframed.needDrawHeader());
    EXPECT_FALSE(unframed.needDrawBorder());
}

TEST(HeatmapHolderTest, AnIndustryHeaderTakesAtMostAQuarterOfItsHeight) {
    struct Case {
        double height;
        double header;
    };
    for (const Case c : {Case{40, 10}, Case{100, 17}, Case{2, 0.5}}) {
        SCOPED_TRACE(c.height);
        IndustryHeatmapItem industry("I");
        industry.add(heatmapTile({1, 1, 4}));
        // Inside its parent on every side: borders all round.
        const HeatmapRect parent{0, 0, 500, 500};
        const HeatmapRect rect{10, 10, 100, c.height};
        industry.layout(true, rect, parent);
        EXPECT_TRUE(industry.needDrawHeader());
        EXPECT_DOUBLE_EQ(industry.headerOffset(), c.header);
        EXPECT_DOUBLE_EQ(industry.calcRect().y, 11 + c.header);
        EXPECT_DOUBLE_EQ(industry.calcRect().height, std::max(0.0, c.height - 2 - c.header));
        EXPECT_DOUBLE_EQ(industry.calcRect().width, 98);
        EXPECT_GE(industry.instrumentItems()[0]->calcRect().height, 0) << "never below nothing";
    }
}

TEST(HeatmapHolderTest, ATileKeepsNoBorderAlongItsParentsEdges) {
    const HeatmapRect parent{0, 0, 100, 100};
    struct Case {
        const char* name;
        HeatmapRect rect;
        HeatmapRect inset;
    };
    const std::vector<Case> cases{
        {"left and bottom", {0, 50, 40, 50}, {0, 50.25, 39.75, 49.75}},
        {"inside", {10, 10, 20, 20}, {10.25, 10.25, 19.5, 19.5}},
        {"the whole parent", {0, 0, 100, 100}, {0, 0.25, 100, 99.75}},
        {"too small", {10, 10, 0.3, 0.1}, {10.25, 10.1, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto tile = heatmapTile({1, 1, 1});
        tile->setRect(c.rect);
        tile->updateCalcRect(parent);
        EXPECT_DOUBLE_EQ(tile->calcRect().x, c.inset.x);
        EXPECT_DOUBLE_EQ(tile->calcRect().y, c.inset.y);
        EXPECT_DOUBLE_EQ(tile->calcRect().width, c.inset.width);
        EXPECT_DOUBLE_EQ(tile->calcRect().height, c.inset.height);
    }
}

TEST(HeatmapHolderTest, TheWholeMapNestsInsideItsRectangle) {
    HeatmapHolder holder;
    for (int i = 0; i < 30; ++i)
        holder.add(heatmapTile({i % 4, i % 7, 1.0 + i}));
    holder.add(heatmapTile({9, 90, 0}));
    holder.add(heatmapTile({9, 90, std::nullopt}));
    holder.sortItems();
    const HeatmapRect map{0, 0, 800, 600};
    holder.layout(map);
    for (const auto& sector : holder.sectorItems()) {
        EXPECT_TRUE(heatmapInside(sector->rect(), map));
        EXPECT_TRUE(heatmapInside(sector->calcRect(), sector->rect()));
        for (const auto& industry : sector->industryItems()) {
            EXPECT_TRUE(heatmapInside(industry->rect(), sector->calcRect()));
            for (const auto& tile : industry->instrumentItems()) {
                const auto r = tile->calcRect();
                EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) &&
                            std::isfinite(r.height));
                EXPECT_TRUE(heatmapInside(r, industry->calcRect()));
            }
        }
    }
    EXPECT_EQ(holder.sectorItems().back()->marketCap(), 0) << "a sector of nothing is laid out too";

    HeatmapHolder empty;
    empty.layout(map);
    EXPECT_TRUE(empty.sectorItems().empty());
}

TEST(HeatmapHolderTest, TilesShowTheirChangeWithTwoDecimalsOrNothing) {
    SystemLocale::setIdentifier("en_US");
    HeatmapEntry up;
    up.interestChange = 1.234;
    HeatmapEntry flat;
    flat.interestChange = -1e-10;
    auto moving = heatmapTile({1, 1, 1}, "ACME", up);
    auto still = heatmapTile({1, 1, 1}, "ACME", flat);
    auto silent = heatmapTile({1, 1, 1}, "ACME");
    EXPECT_EQ(moving->attributedChange(12), "1.23 %");
    EXPECT_EQ(moving->adjustedAttributedChange(9), "1.23 %");
    EXPECT_EQ(still->attributedChange(12), "0.00 %");
    EXPECT_EQ(silent->attributedChange(12), localized("nothing"));
    EXPECT_EQ(silent->attributedChange(12), localized("nothing"));
    EXPECT_EQ(moving->attributedName(12), "ACME");
    EXPECT_EQ(moving->adjustedAttributedName(9), "ACME");
    SystemLocale::reset();
}

} // namespace
} // namespace quantelo
