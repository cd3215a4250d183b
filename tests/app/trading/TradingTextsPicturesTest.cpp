/*
 * Renders trading widgets off screen and writes each as a PNG into the "trading" artefact folder.
 * Every test follows one path: build the state, build the widget, give it the dark palette through
 * paintDark, turn it into an image through grabbed, and hand that to save. The pictures are not
 * compared with a reference; the assertions only check that the widgets exist and the images are
 * not null. State must be complete before a widget or text is built from it, so the order of the
 * setup lines matters.
 */
#include "OrderEntryTestSupport.h"

#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "platform/BundleResources.h"
#include "properties/kinds/FullTifDynProperty.h"
#include "support/DecimalLiteral.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "trading/CurrentPriceControl.h"
#include "trading/Position.h"
#include "trading/TifPickerView.h"
#include "trading/TradingPropertyEditors.h"
#include "trading/model/MarketOperationsBuilder.h"
#include "trading/texts/MarketOperationUtils.h"

#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace quantelo {
namespace {

using test::dec;
using test::OrderEntryWorld;

// Pictures of the validity picker, the current price control and the
// confirmation texts, in the dark palette and the English string table.
class TradingTextsPicturesTest : public ::testing::Test {
protected:
    // Runs before each test. The application object comes first because Qt cannot create widgets
    // without one. The theme reader always answers dark, so code that asks it agrees with the
    // theme just applied.
    void SetUp() override {
        test::testApplication();
        LanguageSwitch::setResourceRoot(bundleResourceFolder());
        ColorManager::applyTheme(ColorTheme::dark);
        installColorThemeReader([] { return ColorTheme::dark; });
        installTradingPropertyEditors();
    }

    // Child widgets inherit these palette roles unless they set their own, so painting the
    // container is enough. Auto fill makes Qt paint the Window colour behind the content even when
    // the view is not a top-level window.
    static void paintDark(QWidget& view) {
        QPalette palette = view.palette();
        palette.setColor(QPalette::Window, Colors::shared().windowsBackground());
        palette.setColor(QPalette::WindowText, Colors::shared().textFieldTextColor());
        palette.setColor(QPalette::Base, Colors::shared().mediumBackgroundColor());
        palette.setColor(QPalette::Button, Colors::shared().mediumBackgroundColor());
        palette.setColor(QPalette::Text, Colors::shared().textFieldTextColor());
        palette.setColor(QPalette::ButtonText, Colors::shared().textFieldTextColor());
        view.setPalette(palette);
        view.setAutoFillBackground(true);
    }
    // adjustSize goes by the size hint when there is one, so a size given earlier with resize may
    // not survive, while a minimum width does.
    static QImage grabbed(QWidget& view) {
        view.adjustSize();
        return view.grab().toImage();
    }
    // A failed ASSERT leaves only this helper: the test is marked as failed, but its remaining
    // lines still run.
    static void save(const QImage& picture, const char* name) {
        ASSERT_FALSE(picture.isNull());
        picture.save(QString::fromStdString((test::artefactFolder("trading") / name).string()));
    }
};

TEST_F(TradingTextsPicturesTest, ValidityPickerWithTheCalendarOpen) {
    auto row = std::make_shared<FullTifDynProperty>(
        OrderValidity::gtd, Date(std::chrono::milliseconds(1'700'000'000'000)),
        std::vector<OrderValidity>{OrderValidity::day, OrderValidity::gtc, OrderValidity::gtd},
        "panel.newOrderEntry.tifPanel", "", std::nullopt);
    auto* picker = dynamic_cast<TifPickerView*>(row->presentationView());
    ASSERT_NE(picker, nullptr);
    paintDark(*picker);
    // Pins the clock 100'000 seconds (27 h 46 min 40 s) before the row's date. It is replaced
    // before the popover opens, so a time read through it while opening does not depend on the day
    // of the run.
    picker->nowMilliseconds = [] { return std::int64_t{1'699'900'000'000}; };
    picker->resize(140, 22);
    picker->openDatePopover();
    ASSERT_TRUE(picker->popover);
    const QImage field = grabbed(*picker);
    const QImage calendar = grabbed(*picker->popover);
    // Puts both grabs side by side with a gap of 8. For example, a 140x22 field and a 200x180
    // calendar give a 348x180 image with the calendar at x = 148. The fill is needed because a new
    // QImage holds uninitialised pixels.
    QImage both(field.width() + calendar.width() + 8, std::max(field.height(), calendar.height()),
                QImage::Format_ARGB32);
    both.fill(Colors::shared().windowsBackground());
    QPainter painter(&both);
    painter.drawImage(0, 0, field);
    painter.drawImage(field.width() + 8, 0, calendar);
    painter.end();
    save(both, "tif-picker-calendar-open.png");
    // Deleted only after the popover has been grabbed, and while the row that supplied it is still
    // alive.
    delete picker;
}

TEST_F(TradingTextsPicturesTest, CurrentPriceControlBuySellAndNoPrice) {
    OrderEntryWorld world;
    world.environment();
    QWidget strip;
    paintDark(strip);
    auto* layout = new QVBoxLayout(&strip);
    layout->addWidget(new CurrentPriceControl(MarketOperationType::buy, world.symbol, world.account));
    layout->addWidget(new CurrentPriceControl(MarketOperationType::sell, world.symbol, world.account));
    // NaN, not zero, stands for the missing ask. It is set before the third control is
    // constructed, and the strip is grabbed once, after all three are in place.
    world.quote.setRealAsk(std::numeric_limits<double>::quiet_NaN());
    world.environment();
    layout->addWidget(new CurrentPriceControl(MarketOperationType::buy, world.symbol, world.account));
    strip.resize(165, 90);
    save(grabbed(strip), "current-price-buy-sell-nan.png");
}

TEST_F(TradingTextsPicturesTest, ConfirmationBoxes) {
    OrderEntryWorld world;
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::equities;
    instrument->tradingEx = "NYSE";
    world.symbolBuilder().instrument(instrument);
    auto environment = world.environment();
    world.symbol->setDefaultFullSymbolName("ACME");

    // The layout hands both labels to the view, so the returned pointer owns the whole box. The
    // minimum width keeps short texts from shrinking it below 420.
    const auto box = [](const MarketOperationUtils::Confirmation& text) {
        auto view = std::make_unique<QWidget>();
        paintDark(*view);
        auto* layout = new QVBoxLayout(view.get());
        auto* title = new QLabel(QString::fromStdString(text.title));
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
        layout->addWidget(title);
        layout->addWidget(new QLabel(QString::fromStdString(text.message)));
        view->setMinimumWidth(420);
        return view;
    };

    // An order for 10 at 49.50, with the stop 1.50 below and the target 2.50 above.
    MarketOperationsBuilder limit(environment);
    limit.orderType = OrderType::limit;
    limit.validity = OrderValidity::day;
    limit.symbolID = world.symbolID;
    limit.amount = dec("10");
    limit.price = dec("49.50");
    limit.slControlEnabled = limit.tpControlEnabled = true;
    limit.slPrice = dec("48.00");
    limit.tpPrice = dec("52.00");
    world.settings->priceInOffset = false;
    auto limitBox = box(MarketOperationUtils::orderConfirmationText(limit, *world.symbol, *world.account,
                                                                    OrderAction::entry, false));
    save(grabbed(*limitBox), "confirm-limit.png");

    // Sets only what differs from the limit order: the type, a second price of 51.00, and both
    // protective levels switched off.
    MarketOperationsBuilder oco = MarketOperationsBuilder::initCopy(limit);
    oco.orderType = OrderType::OCO;
    oco.price2 = dec("51.00");
    oco.slControlEnabled = oco.tpControlEnabled = false;
    auto ocoBox = box(MarketOperationUtils::orderConfirmationText(oco, *world.symbol, *world.account,
                                                                  OrderAction::entry, false));
    save(grabbed(*ocoBox), "confirm-oco.png");

    auto position = std::make_shared<Position>();
    position->account = world.account;
    position->operationType = MarketOperationType::buy;
    position->orderType = OrderType::market;
    position->setSymbol(world.symbol);
    position->setAmount(dec("10"));
    // Starts from a fresh builder instead of a copy, so none of the order prices above carry over;
    // the position is attached through initMarketOperation.
    MarketOperationsBuilder close(environment);
    close.marketOperationID = 314;
    close.initMarketOperation = position;
    auto closeBox = box(MarketOperationUtils::positionConfirmationText(close, *world.symbol, *world.account,
                                                                       PositionAction::close));
    save(grabbed(*closeBox), "confirm-position-close.png");
}

} // namespace
} // namespace quantelo
