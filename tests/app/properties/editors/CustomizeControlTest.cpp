/*
 * Tests a strip of quote fields arranged as nine visible slots in three columns, whose contents
 * the user picks from a chooser. Slots travel from a stored JSON list through decodeSlots() and
 * setQuoteInfoPanelItems() into buttons, labels and column visibility, and encode() writes them
 * back. A choice takes two steps: prepareChooser() marks a slot and rebuilds the offered list,
 * then applyChosenItem() or a row selection fills that slot. Further tests cover the refresh
 * timer, values taken from a symbol and an account, and the painting of the chooser rows. Tests
 * that install a theme reader remove it at the end.
 */
#include "properties/editors/CustomizeControl.h"
#include "accounts/Account.h"
#include "controls/datasource/MultipleTextField.h"
#include "foundation/locale/LanguageSwitch.h"
#include "instruments/Instrument.h"
#include "support/SymbolBuilder.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"
#include "theme/branding/KXBrandingSettings.h"

#include <QFrame>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <string>
#include <vector>

namespace quantelo {
namespace {

using Q = QuoteInfoData;

// Turns fields into their stored names, so a failed comparison prints readable text.
std::vector<std::string> names(const std::vector<QuoteInfoData>& fields) {
    std::vector<std::string> out;
    for (const QuoteInfoData field : fields) {
        out.emplace_back(rawValue(field));
    }
    return out;
}

// Uses isHidden() rather than isVisible(): a child of a window that was never shown is not
// visible, yet counts as hidden only when hidden itself. This lets the tests check columns without
// showing the control.
std::vector<bool> columnsShown(const CustomizeControl& control) {
    std::vector<bool> shown;
    for (const QWidget* stack : control.stacks()) {
        shown.push_back(!stack->isHidden());
    }
    return shown;
}

// The chooser list's rows: the line under the empty entry alone, parity
// colours from the first row, white text on the selected row.
TEST(CustomizeControlTest, TheChooserRowsDrawTheirLineParityAndSelection) {
    test::testApplication();
    // The theme is applied before the control is made and before the expected colours are read, so
    // both sides of each comparison use the light palette.
    ColorManager::applyTheme(ColorTheme::light);
    CustomizeControl control;
    control.prepareChooser(0);
    ASSERT_FALSE(control.captionForRow(2).isEmpty());
    CustomizeControl::CustomizeControlTableCell& cell = *control.tableCell();
    const Colors& colors = Colors::shared();
    // The items carry no text; the model only lends valid indexes. Any ink found in the pictures
    // therefore comes from the control's own captions.
    QStandardItemModel rows(4, 1);
    // One cell paints all the cases in this order, so state left over from one paint would show up
    // in the next. Index 0 is the first row and takes the odd colour, index 1 the even one.
    struct Case {
        int row;
        bool selected;
        QColor background;
        bool line;
    };
    const Case cases[] = {
        {0, false, colors.color(ColorEntry::tableOddRowBackgroundColor), true},
        {1, false, colors.color(ColorEntry::tableEvenRowBackgroundColor), false},
        {2, false, colors.color(ColorEntry::tableOddRowBackgroundColor), false},
        {1, true, colors.color(ColorEntry::tableSelectedRowBackgroundColor), false},
        // Drawn again after the row above was selected: still no line, its
        // parity colour back.
        {1, false, colors.color(ColorEntry::tableEvenRowBackgroundColor), false},
        {0, true, colors.color(ColorEntry::tableSelectedRowBackgroundColor), true},
    };
    const QColor lineColor = colors.color(ColorEntry::tableRowBottomLineColor);
    // If the two colours were equal, the pixel test for the line would succeed on an odd row that
    // has no line.
    ASSERT_NE(lineColor, colors.color(ColorEntry::tableOddRowBackgroundColor));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << (c.selected ? " selected" : ""));
        QImage image(120, 20, QImage::Format_ARGB32);
        // Starting from transparent pixels means that a background the cell failed to paint cannot
        // match by accident.
        image.fill(Qt::transparent);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        if (c.selected) {
            option.state |= QStyle::State_Selected;
        }
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter painter(&image);
            cell.paint(&painter, option, rows.index(c.row, 0));
        }
        // x = 118 lies near the right edge, past the area searched for the caption. y = 1 samples
        // the background, and y = 19, the last row of a 20-high image, samples the line.
        EXPECT_EQ(image.pixelColor(118, 1), c.background);
        EXPECT_EQ(image.pixelColor(118, 19) == lineColor, c.line);
        // The caption's ink: white on the selection, the grey text
        // otherwise (its strokes' cores, past the smoothing at their edges).
        const QColor ink = c.selected ? QColor(Qt::white) : control.grayTextColor;
        // Allows 12 levels per channel, since smoothed glyphs may never reach the exact ink
        // colour. For white ink, 243 or more in each channel counts.
        const auto near = [](const QColor& a, const QColor& b) {
            return std::abs(a.red() - b.red()) <= 12 && std::abs(a.green() - b.green()) <= 12 &&
                   std::abs(a.blue() - b.blue()) <= 12;
        };
        // Were the ink within the tolerance of the background, the search below would succeed on
        // an empty row.
        ASSERT_FALSE(near(ink, c.background)) << "the ink stands out from the row";
        bool inked = false;
        for (int x = 0; x < 80 && !inked; ++x) {
            // Stops at y = 17, which keeps the bottom line in row 19 from being mistaken for text.
            for (int y = 2; y < 18 && !inked; ++y) {
                inked = near(image.pixelColor(x, y), ink);
            }
        }
        EXPECT_TRUE(inked);
    }

    // No line colour: no line and no error; no background: nothing filled,
    // the text still drawn.
    cell.needBottomLine = true;
    // needBottomLine stays on, so the missing colour alone has to suppress the line.
    cell.bottomLineColor.reset();
    QImage bare(120, 20, QImage::Format_ARGB32);
    bare.fill(Qt::transparent);
    {
        QPainter painter(&bare);
        cell.drawInFrame(painter, QRectF(bare.rect()), std::nullopt, QStringLiteral("Last"), Qt::black);
    }
    // An alpha of 0 means the pixel was never painted, which holds for both the line and the
    // background here.
    EXPECT_EQ(bare.pixelColor(118, 19).alpha(), 0);
    EXPECT_EQ(bare.pixelColor(118, 1).alpha(), 0);
    bool inked = false;
    for (int x = 0; x < 60 && !inked; ++x) {
        for (int y = 0; y < 20 && !inked; ++y) {
            inked = bare.pixelColor(x, y).alpha() > 0;
        }
    }
    EXPECT_TRUE(inked);
}

TEST(CustomizeControlTest, DefaultsFillTwoColumnsAndStoreNineNames) {
    test::testApplication();
    CustomizeControl control;
    // Slots 0 to 2 form the first column, 3 to 5 the second and 6 to 8 the third. The six default
    // fields fill the first two, and a column with nothing but empty slots is hidden.
    EXPECT_EQ(columnsShown(control), (std::vector<bool>{true, true, false}));
    std::vector<QString> titles;
    for (const QPushButton* button : control.buttons()) {
        titles.push_back(button->text());
    }
    EXPECT_EQ(titles[0], QString::fromStdString(description(Q::last)));
    EXPECT_EQ(titles[5], QString::fromStdString(description(Q::low)));
    EXPECT_EQ(titles[6], QStringLiteral("+"));
    nlohmann::json record;
    // Empty slots are written as "EMPTY" instead of being dropped, because a field's place in the
    // list is its slot.
    control.encode(record);
    EXPECT_EQ(record, nlohmann::json::parse(R"({"stringPresentation": ["LAST", "CHANGE_PERCENT", "VOLUME",
        "OPEN", "HIGH", "LOW", "EMPTY", "EMPTY", "EMPTY"]})"));
    EXPECT_FALSE(control.isCustomizing());
    EXPECT_TRUE(control.doneButton()->isHidden());
    EXPECT_EQ(control.updateTimer(), nullptr);
}

TEST(CustomizeControlTest, RestoringKeepsEveryNameInItsSlot) {
    test::testApplication();
    // A short list is padded with EMPTY up to nine, while a longer one keeps its full length:
    // eleven names come back as eleven.
    struct Case {
        const char* stored;
        std::vector<std::string> slots;
    };
    const std::vector<Case> cases{
        {R"(["EMPTY", "LAST", "EMPTY", "BID"])",
         {"EMPTY", "LAST", "EMPTY", "BID", "EMPTY", "EMPTY", "EMPTY", "EMPTY", "EMPTY"}},
        // Unknown, and known but not offered (SYMBOL): an empty slot in place.
        {R"(["LAST", "NO_SUCH_FIELD", "SYMBOL", "BID"])",
         {"LAST", "EMPTY", "EMPTY", "BID", "EMPTY", "EMPTY", "EMPTY", "EMPTY", "EMPTY"}},
        {R"(["BID", "ASK", "LAST", "BID_SIZE", "ASK_SIZE", "LAST_SIZE", "HIGH", "OPEN", "LOW", "VOLUME", "SPREAD"])",
         {"BID", "ASK", "LAST", "BID_SIZE", "ASK_SIZE", "LAST_SIZE", "HIGH", "OPEN", "LOW", "VOLUME",
          "SPREAD"}},
    };
    for (const Case& c : cases) {
        const auto slots = CustomizeControl::decodeSlots(
            nlohmann::json{{"stringPresentation", nlohmann::json::parse(c.stored)}});
        ASSERT_TRUE(slots.has_value()) << c.stored;
        EXPECT_EQ(names(*slots), c.slots) << c.stored;
        CustomizeControl control;
        control.setQuoteInfoPanelItems(*slots);
        nlohmann::json record;
        control.encode(record);
        // The extra names beyond the ninth survive setting and encoding, so loading and saving a
        // long list loses nothing.
        EXPECT_EQ(record["stringPresentation"].get<std::vector<std::string>>(), c.slots);
    }
    // Eleven: nine shown, the two beyond count as in use.
    CustomizeControl control;
    control.setQuoteInfoPanelItems(*CustomizeControl::decodeSlots(
        nlohmann::json{{"stringPresentation", nlohmann::json::parse(cases[2].stored)}}));
    // Index 8 is the last visible slot and holds LOW, the ninth name. VOLUME and SPREAD, at 9 and
    // 10, have no button.
    EXPECT_EQ(control.buttons()[8]->text(), QString::fromStdString(description(Q::low)));
    control.prepareChooser(0);
    const auto& offered = control.unSelectedArray();
    EXPECT_EQ(std::count(offered.begin(), offered.end(), Q::spread), 0);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), Q::volume), 0);

    // A missing key, a value that is not an array, or a single element that is not a string
    // rejects the whole record. An unknown name is milder and empties only its own slot.
    for (const char* bad :
         {R"({})", R"({"stringPresentation": "LAST"})", R"({"stringPresentation": ["LAST", 3]})"}) {
        EXPECT_FALSE(CustomizeControl::decodeSlots(nlohmann::json::parse(bad)).has_value()) << bad;
    }
}

TEST(CustomizeControlTest, TheChooserOffersUnusedFieldsAfterTheEmptyEntry) {
    test::testApplication();
    CustomizeControl control;
    control.show();
    control.enterCustomizing();
    EXPECT_TRUE(control.isCustomizing());
    EXPECT_FALSE(control.doneButton()->isHidden());
    control.prepareChooser(6);
    EXPECT_TRUE(control.buttons()[6]->isChecked());
    // The chooser remembers its target slot here, and the choice made later goes to that slot.
    EXPECT_EQ(control.actionButton(), 6);
    const auto& offered = control.unSelectedArray();
    ASSERT_FALSE(offered.empty());
    EXPECT_EQ(offered.front(), Q::empty);
    const auto& available = KXBrandingSettings::shared().availableQuoteInfo;
    // The empty entry plus the available fields minus the six in use. With 20 available fields the
    // list would have 15 entries.
    EXPECT_EQ(offered.size(), 1 + available.size() - 6);
    for (const Q used : {Q::last, Q::changePercent, Q::volume, Q::open, Q::high, Q::low}) {
        EXPECT_EQ(std::count(offered.begin(), offered.end(), used), 0) << rawValue(used);
    }
    // Begins with the pair at 1 and 2, because the empty entry at 0 stands first whatever its
    // description and takes no part in the sorting.
    for (std::size_t i = 2; i < offered.size(); ++i) {
        EXPECT_LE(description(offered[i - 1]), description(offered[i]));
    }
    EXPECT_EQ(control.tableView()->rowCount(), static_cast<int>(offered.size()));

    // Picking a row through the list fills the slot and shows the third column.
    const int bidRow = static_cast<int>(std::find(offered.begin(), offered.end(), Q::bid) - offered.begin());
    // Selecting the row is enough to make the choice: no call to applyChosenItem() follows, yet
    // the slot is filled, the button released and the popover closed.
    control.tableView()->selectRow(bidRow);
    EXPECT_EQ(control.quoteInfoPanelItems()[6], Q::bid);
    EXPECT_FALSE(control.buttons()[6]->isChecked());
    EXPECT_FALSE(control.actionButton().has_value());
    EXPECT_FALSE(control.popover()->isVisible());
    EXPECT_EQ(columnsShown(control), (std::vector<bool>{true, true, true}));

    // A choice without an open chooser changes nothing.
    control.applyChosenItem(0);
    EXPECT_EQ(control.quoteInfoPanelItems()[6], Q::bid);
}

TEST(CustomizeControlTest, ClearingEverySlotDisablesDoneAndHidesTheColumns) {
    test::testApplication();
    CustomizeControl control;
    // The one field given goes to slot 0 and the others stay empty, so clearing that slot empties
    // the whole strip.
    control.setQuoteInfoPanelItems({Q::last});
    control.enterCustomizing();
    control.prepareChooser(0);
    control.applyChosenItem(0); // the empty entry
    EXPECT_EQ(control.quoteInfoPanelItems()[0], Q::empty);
    EXPECT_EQ(control.buttons()[0]->text(), QStringLiteral("+"));
    // Done requires at least one filled slot. It becomes available again as soon as slot 4
    // receives a field.
    EXPECT_FALSE(control.doneButton()->isEnabled());
    EXPECT_EQ(columnsShown(control), (std::vector<bool>{false, false, false}));
    control.prepareChooser(4);
    // The row is looked up only after prepareChooser(4), since the offered list is rebuilt for the
    // chooser and a position from the earlier one might not fit.
    control.applyChosenItem(static_cast<int>(
        std::find(control.unSelectedArray().begin(), control.unSelectedArray().end(), Q::ask) -
        control.unSelectedArray().begin()));
    EXPECT_TRUE(control.doneButton()->isEnabled());
    // Slot 4 is in the second column, so that column appears alone, with the empty ones on both
    // sides still hidden.
    EXPECT_EQ(columnsShown(control), (std::vector<bool>{false, true, false}));
    control.actionDone();
    EXPECT_FALSE(control.isCustomizing());
    EXPECT_TRUE(control.doneButton()->isHidden());
}

TEST(CustomizeControlTest, ATimeFieldRunsTheRefreshOnlyWhileShown) {
    test::testApplication();
    CustomizeControl control;
    std::vector<Q> slots = control.quoteInfoPanelItems();
    slots[7] = Q::countdown;
    control.setQuoteInfoPanelItems(slots);
    // The timer exists only while a visible slot holds a time field, so a null pointer is the sign
    // that no refresh runs.
    ASSERT_NE(control.updateTimer(), nullptr);
    EXPECT_TRUE(control.updateTimer()->isActive());
    EXPECT_EQ(control.updateTimer()->interval(), 1000);
    slots[2] = Q::lastUpdateTime;
    control.setQuoteInfoPanelItems(slots);
    // The pointer is kept to show that the same timer goes on running. Two time fields share it,
    // and removing one must neither stop nor replace it.
    QTimer* timer = control.updateTimer();
    slots[7] = Q::empty;
    control.setQuoteInfoPanelItems(slots);
    EXPECT_EQ(control.updateTimer(), timer); // one time field is left
    slots[2] = Q::bid;
    control.setQuoteInfoPanelItems(slots);
    EXPECT_EQ(control.updateTimer(), nullptr);
    // Beyond the ninth slot a time field is not shown: no refresh.
    slots.resize(10, Q::empty);
    // Index 9 is the tenth slot, one past the last visible one. The list keeps the field, but it
    // does not count towards the refresh.
    slots[9] = Q::countdown;
    control.setQuoteInfoPanelItems(slots);
    EXPECT_EQ(control.updateTimer(), nullptr);
}

// Builds a symbol whose live quote has nothing but a last price set, so other fields such as the
// bid have no value. The quote refers to its symbol through a weak_ptr and so does not keep it
// alive. With tickSize(0.01, 2), 12.5 is shown as "12.50".
std::shared_ptr<SymbolInfo> quotedSymbol(double last) {
    auto instrument = std::make_shared<Instrument>();
    instrument->type = KXInstrumentType::equities;
    auto symbol = test::SymbolBuilder().instrument(instrument).tickSize(0.01, 2).shared();
    auto quote = std::make_shared<Quote>(std::weak_ptr<const SymbolInfo>(symbol));
    quote->setLastPrice(last);
    symbol->liveQuote()->publish(quote);
    return symbol;
}

TEST(CustomizeControlTest, ValuesNeedSymbolAndAccountAndRenderOnlyOnAChange) {
    test::testApplication();
    CustomizeControl control;
    // Covers three kinds of slot at once: a field with a value, an empty slot and a field the
    // quote has no value for.
    control.setQuoteInfoPanelItems({Q::last, Q::empty, Q::bid});
    MultipleTextField* last = control.labels()[0];
    control.updateValues();
    EXPECT_TRUE(last->text().isEmpty()); // no symbol, no account
    control.symbol = quotedSymbol(12.5);
    control.updateValues();
    EXPECT_TRUE(last->text().isEmpty()); // still no account
    // With the account set as well, the same updateValues() call now fills the label; a symbol
    // alone was not enough.
    control.account = std::make_shared<Account>();
    control.updateValues();
    EXPECT_EQ(last->title, QString::fromStdString(description(Q::last)));
    EXPECT_EQ(last->value, QStringLiteral("12.50"));
    EXPECT_TRUE(last->text().contains(QStringLiteral("12.50")));
    // A field without a value: "nothing" in gray; an empty slot shows nothing.
    EXPECT_EQ(control.labels()[2]->value, control.nothing);
    EXPECT_EQ(control.labels()[2]->valueColor, control.grayTextColor);
    EXPECT_TRUE(control.labels()[1]->text().isEmpty());

    // The same values leave the labels alone; a new one renders.
    last->setText(QStringLiteral("untouched"));
    control.updateValues();
    EXPECT_EQ(last->text(), QStringLiteral("untouched"));
    // The replacement symbol gives 13, shown as "13.00". This differs from the stored value, so
    // the label is rendered again and the marker disappears.
    control.symbol = quotedSymbol(13);
    control.updateValues();
    EXPECT_TRUE(last->text().contains(QStringLiteral("13.00")));
}

TEST(CustomizeControlTest, ThePopoverClosingWithoutAChoiceReleasesTheButton) {
    test::testApplication();
    CustomizeControl control;
    control.show();
    control.enterCustomizing();
    control.prepareChooser(3);
    // Hiding a popover that was not open would report no closing, and the checks below would say
    // nothing about it.
    ASSERT_TRUE(control.popover()->isVisible());
    control.popover()->hide();
    EXPECT_FALSE(control.actionButton().has_value());
    EXPECT_FALSE(control.buttons()[3]->isChecked());
    // Slot 3 keeps its default field, since closing without a choice only ends the pending one.
    EXPECT_EQ(control.quoteInfoPanelItems()[3], Q::open);
}

TEST(CustomizeControlTest, PicturesOfBothModesWithTheChooserOpen) {
    test::testApplication();
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        // The reader captures theme by value, because it stays installed after this pass of the
        // loop has ended.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);
        QWidget host;
        QPalette palette = host.palette();
        palette.setColor(QPalette::Window, Colors::shared().color(ColorEntry::windowsBackground));
        palette.setColor(QPalette::WindowText, Colors::shared().color(ColorEntry::textFieldTextColor));
        palette.setColor(QPalette::ButtonText, Colors::shared().color(ColorEntry::textFieldTextColor));
        host.setPalette(palette);
        host.setAutoFillBackground(true);
        // The host owns the control as its parent and deletes it at the end of each pass.
        auto* control = new CustomizeControl(&host);
        control->setGeometry(0, 0, 520, 70);
        host.resize(520, 330);
        control->symbol = quotedSymbol(101.25);
        control->account = std::make_shared<Account>();
        host.show();
        control->updateValues();
        // Layout and painting events are handled before the picture is taken; the same is done
        // after each change of mode below.
        QApplication::processEvents();
        // The display mode has to be captured now, because enterCustomizing() changes the same
        // widget.
        const QImage display = host.grab(QRect(0, 0, 520, 70)).toImage();

        control->enterCustomizing();
        QApplication::processEvents();
        control->prepareChooser(3);
        QApplication::processEvents();
        // The strip in display mode takes the top 70 rows and the whole host in customizing mode
        // the 330 below, 400 in all.
        QImage both(520, 70 + 330, QImage::Format_ARGB32);
        both.fill(palette.color(QPalette::Window));
        QPainter painter(&both);
        painter.drawImage(0, 0, display);
        painter.drawImage(0, 70, host.grab().toImage());
        // The popover's position is in screen coordinates, so the host's screen origin is
        // subtracted to place it within the picture. A popover 40 right of and 75 below that
        // origin is drawn at (40, 145), once the 70 rows of the upper picture are added.
        const QPoint at = control->popover()->pos() - host.mapToGlobal(QPoint(0, 0));
        painter.drawImage(at + QPoint(0, 70), control->popover()->grab().toImage());
        // Painting must be finished before the image is saved.
        painter.end();
        const std::string suffix = theme == ColorTheme::light ? "light" : "dark";
        // The pictures are written out and not compared with anything. The suffix gives each theme
        // its own file, so the dark pass does not overwrite the light one.
        both.save(QString::fromStdString(
            (test::artefactFolder("properties") / ("quote-strip-" + suffix + ".png")).string()));
        // Closes the popover while the control and host still exist; both are destroyed at the end
        // of this pass.
        control->popover()->hide();
    }
    // An empty function replaces the last pass's reader, so it does not stay in force for tests
    // that run later in the same process.
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
