#include "market/superdom/SuperDOMDepthRenderer.h"

#include "../MarketTestApplication.h"
#include "LadderFixture.h"
#include "instruments/SymbolInfo.h"
#include "market/superdom/SuperDOMView.h"
#include "market/superdom/SuperDomRow.h"
#include "market/superdom/SuperDomSeries.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace quantelo {
namespace {

TEST(SuperDOMDepthRendererTest, BarsAreAsLongAsTheirShareOfTheFullVolume) {
    auto view = test::makeLadderView(400, 300);
    view->rowHeight = 20;
    SuperDOMDepthRenderer& depth = *view->depthRenderer;
    const double left = view->buyColumn->width + view->priceColumn->width;
    const double width = view->sizeColumn->width;
    const auto sized = [&](double size, Qt::Alignment alignment = Qt::AlignLeft) {
        SuperDomRow& row = test::addLadderRow(*view, 100);
        row.size = size;
        row.sizeAlignment = alignment;
        row.attributedSize = test::ladderText(QString::number(size), Qt::black);
        return &row;
    };

    struct Case {
        const char* name;
        SizeColoringScheme scheme;
        double maxSize;
        double maximumVolume;
        double size;
        double share;
    };
    const Case cases[] = {
        {"by volume, largest", SizeColoringScheme::relativeBarByVolume, 80, 0, 80, 1},
        {"by volume, half", SizeColoringScheme::relativeBarByVolume, 80, 0, 40, 0.5},
        {"by maximum, a quarter", SizeColoringScheme::relativeBarByMaxVolume, 80, 100, 250, 0.25},
        {"by maximum, above", SizeColoringScheme::relativeBarByMaxVolume, 80, 100, 1500, 1},
        {"maximum 0", SizeColoringScheme::relativeBarByMaxVolume, 80, 0, 3, 1},
    };
    // Lots of 10.
    view->symbol = test::SymbolBuilder()
                       .id(SymbolID(7, 1001))
                       .name("ES")
                       .tickSize(0.25, 2)
                       .lotSize(Decimal(10))
                       .shared();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        view->sizeColoringScheme = c.scheme;
        view->maximumVolume = Decimal::fromDouble(c.maximumVolume);
        view->series->maxSize = c.maxSize;
        const std::optional<QRectF> bar = depth.barRect(*sized(c.size), depth.fullBarVolume());
        ASSERT_TRUE(bar);
        EXPECT_NEAR(bar->width(), width * c.share, 1e-9);
        EXPECT_DOUBLE_EQ(bar->left(), left);
    }

    // Right-aligned sizes grow leftwards from the column's right edge; thin
    // bars sit on the row's lower edge.
    view->fullCellSize = false;
    const SuperDomRow* ask = sized(20, Qt::AlignRight);
    const std::optional<QRectF> bar = depth.barRect(*ask, 80);
    ASSERT_TRUE(bar);
    EXPECT_DOUBLE_EQ(bar->right(), left + width);
    EXPECT_DOUBLE_EQ(bar->width(), width / 4);
    EXPECT_DOUBLE_EQ(bar->height(), SuperDOMDepthRenderer::thinBarHeight);
    EXPECT_DOUBLE_EQ(bar->bottom(), ask->rowRect.bottom());
    view->fullCellSize = true;
    EXPECT_DOUBLE_EQ(depth.barRect(*ask, 80)->height(), view->rowHeight);

    SuperDomRow& silent = test::addLadderRow(*view, 101);
    silent.size = 10;
    silent.sizeBarColor = QColor(Qt::red);
    EXPECT_FALSE(depth.barRect(silent, 80));
}

} // namespace
} // namespace quantelo
