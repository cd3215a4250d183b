#include "market/level2/MarketDepthView.h"

#include "../MarketTestApplication.h"
#include "accounts/Account.h"
#include "instruments/Instrument.h"
#include "market/depth/DepthHeaderRenderer.h"
#include "support/SymbolBuilder.h"
#include "tables/engine/model/CustomColumnItem.h"

#include <QApplication>
#include <QMouseEvent>
#include <QProxyStyle>

#include <gtest/gtest.h>

#include <string>

namespace quantelo {
namespace {

// Scroll bars beside the content, whatever the test machine's style says.
class PictureScrollerStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        return hint == SH_ScrollBar_Transient ? 0 : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

// A mirrored Level 2 view of six kinds a half, quoted in USD.
std::unique_ptr<MarketDepthView> makePictureDepthView(QStyle& style) {
    auto view = std::make_unique<MarketDepthView>(std::vector<MarketDepthInfoData>{});
    view->setStyle(&style);
    auto instrument = std::make_shared<Instrument>();
    instrument->exp2 = "USD";
    view->symbol = test::SymbolBuilder().id(SymbolID(7, 1001)).name("EURUSD").instrument(instrument).shared();
    view->account = std::make_shared<Account>();
    view->allowTimeColumn = view->allowPriceColumn = view->allowSizeColumn = true;
    view->_allowSourceColumn = view->allowMpidColumn = view->allowTotalSizeColumn = true;
    view->createColumns();
    view->resize(813, 90);
    view->updateAll();
    return view;
}

void sendDepthMouse(QWidget& view, QEvent::Type type, QPointF at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, at, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

TEST(MarketDepthViewPictureTest, MirroredHeaderAndAMovingColumnInBothThemes) {
    test::marketApplication();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        test::applyMarketTheme(dark);
        PictureScrollerStyle style;
        auto view = makePictureDepthView(style);
        const std::string theme = dark ? "dark" : "light";
        EXPECT_TRUE(test::keepDepthPicture(view->grab().toImage(), "level2-header-" + theme + ".png"));

        // The bid price column dragged a third of its width to the right.
        const QRectF price = view->columnsBid[4]->rect;
        ASSERT_EQ(view->columnsBid[4]->identifier, "panel.Level2.Price");
        const QPointF press = price.center();
        sendDepthMouse(*view, QEvent::MouseButtonPress, press, Qt::LeftButton);
        sendDepthMouse(*view, QEvent::MouseMove, press + QPointF(price.width() * 0.35, 0), Qt::LeftButton);
        ASSERT_TRUE(view->headerRendererBid->movingImgRect.has_value());
        EXPECT_TRUE(test::keepDepthPicture(view->grab().toImage(), "level2-moving-" + theme + ".png"));
        sendDepthMouse(*view, QEvent::MouseButtonRelease, press, Qt::NoButton);
        view->setStyle(nullptr);
    }
    test::applyMarketTheme(false);
}

} // namespace
} // namespace quantelo
