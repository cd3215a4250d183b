/*
 * Paints the background layer of a QuickTable into an image and checks single pixels against the
 * colours that the table, its columns, its rows and the delegate offer. A test loads rows, sets
 * colours on shared objects and calls paintBack, which runs the back renderer alone; the arrows
 * and titles of group headers are checked on a grab of the whole widget instead. Rows are 22
 * points high, and the pixel positions and picture heights build on that. The palette and theme
 * reader outlive a single table, so the fixture puts light in force before its table is made.
 */
#include "../../TableTestSupport.h"

#include "settings/Settings.h"
#include "tables/engine/model/DecimalColumnItem.h"
#include "tables/engine/view/QuickTable.h"
#include "tables/engine/view/QuickTableBackRenderer.h"
#include "tables/engine/view/QuickTableDelegate.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <gtest/gtest.h>

#include <functional>

namespace quantelo {
namespace {

// Records the rows whose cells it is asked to colour; gives every cell its colour.
class BackColoursDelegate : public QuickTableDelegate {
public:
    // Neighbouring calls for one row fold into one entry: two cells of r0 followed by one of r1
    // give {r0, r1}. Only the last name is compared, so a row visited again after another would be
    // listed twice, and the list shows the order in which rows were asked for.
    CellColors quickTableCellColors(QuickTable& /*table*/, ColumnItem& /*column*/, RowItem& row) override {
        const auto name = test::namesOf({row.shared_from_this()}).front();
        if (asked.empty() || asked.back() != name) {
            asked.push_back(name);
        }
        // The second colour is the background. While cellColor is empty, as it is by default, the
        // delegate offers neither colour and the row colours show.
        return {std::nullopt, cellColor};
    }
    std::vector<std::string> asked;
    std::optional<QColor> cellColor;
};

// A name/value row: its name cell has the clear colour.
class ClearNameRow : public RowItem {
public:
    using RowItem::RowItem;
    bool dualRow() const override { return true; }
    // A fully transparent colour is still a set optional, which is not the same as returning
    // nullopt: here it is the alpha of 0 that has to let the delegate's colour through.
    std::optional<QColor> nameBackgroundColor() const override { return QColor(0, 0, 0, 0); }
    std::optional<QColor> valueBackgroundColor() const override { return QColor(Qt::darkCyan); }
};

// The application with the light palette in force, before any table reads it.
QApplication& backRendererApplication() {
    auto& application = test::tablesApplication();
    ColorManager::applyTheme(ColorTheme::light);
    installColorThemeReader([] { return ColorTheme::light; });
    return application;
}

class QuickTableBackRendererTest : public ::testing::Test {
protected:
    // The body runs before the members are destroyed, so the reader is gone while the table still
    // exists. It takes back the reader only; a test that applies another palette has to restore
    // light itself.
    ~QuickTableBackRendererTest() override { installColorThemeReader(nullptr); }
    QuickTableBackRendererTest() {
        table.setAdapter(adapter);
        table.setDelegate(delegate);
        table.setShowTotal(false);
    }

    // Whatever setRows leaves on the main queue has run when load returns, so a test may group or
    // paint at once. The row pointers are shared: changing a row that the test kept changes the
    // table's row too.
    void load(std::vector<RowItemPtr> rows) {
        table.setRows(std::move(rows), false);
        test::drainMainQueue();
    }

    // The index doubles as the value, so r2 holds the number 2. The rows reach the table only
    // through load.
    std::vector<RowItemPtr> rowsNamed(int count) {
        std::vector<RowItemPtr> rows;
        for (int at = 0; at < count; ++at) {
            rows.push_back(adapter->makeRow(at, "r" + std::to_string(at)));
        }
        return rows;
    }

    // The back layer alone, over a rows area of the given height.
    QImage paintBack(double height) {
        // The renderer is called directly and not through a paint event, so the column layout is
        // brought up to date by hand for the new size.
        table.resize(400, static_cast<int>(height));
        table.layoutColumns();
        QImage picture(400, static_cast<int>(height), QImage::Format_ARGB32);
        // A new QImage holds uninitialised memory; the fill makes anything that draw leaves alone
        // a known black.
        picture.fill(Qt::black);
        QPainter painter(&picture);
        auto& back = table.backRenderer();
        back.rectangle = QRectF(0, 0, 400, height);
        // Cleared right before drawing, so the list describes this pass alone even when a test
        // paints several times.
        delegate->asked.clear();
        back.draw(painter);
        return picture;
    }

    // The colour at the middle of the line-th painted row in the column at x.
    static QRgb at(const QImage& picture, int line, int x = 395) { return picture.pixel(x, 22 * line + 11); }

    // Made before the widgets below.
    QApplication& application = backRendererApplication();
    std::shared_ptr<test::TestAdapter> adapter = test::makeTestAdapter();
    std::shared_ptr<BackColoursDelegate> delegate = std::make_shared<BackColoursDelegate>();
    QuickTable table;
};

TEST_F(QuickTableBackRendererTest, PaintsTheVisibleBandPlusOneRow) {
    load(rowsNamed(10));
    // The area of 66 points is three rows of 22, yet the delegate is asked about five rows, r0 to
    // r4; r5 and later are left out.
    paintBack(66);
    EXPECT_EQ(delegate->asked, (std::vector<std::string>{"r0", "r1", "r2", "r3", "r4"}));

    // Two and a half rows are scrolled away: r0 and r1 are skipped and r2 starts at -11, half a
    // row above the area.
    table.setStartPoint(2.5);
    const QImage moved = paintBack(66);
    EXPECT_EQ(delegate->asked.front(), "r2");
    // Row 2's lower half is the top of the area: r3 starts 11 points down.
    EXPECT_EQ(moved.pixel(395, 5), table.rowAlternativeBackgroundColor.currentColor().rgb());
    // r3 covers y 11 to 33, so y 20 lies in it. Its index is odd and gives the normal colour,
    // while the even r2 above it has the alternative one.
    EXPECT_EQ(moved.pixel(395, 20), table.rowBackgroundColor.currentColor().rgb());
}

TEST_F(QuickTableBackRendererTest, RowColoursAlternateAndSelectionCoversCellColours) {
    const QRgb normal = table.rowBackgroundColor.currentColor().rgb();
    const QRgb alternative = table.rowAlternativeBackgroundColor.currentColor().rgb();
    // With equal colours the checks on alternation below would pass without proving anything.
    ASSERT_NE(normal, alternative);
    auto rows = rowsNamed(3);
    load(rows);
    QImage picture = paintBack(66);
    // Counting starts at 0 with the alternative colour, so even lines are alternative and odd ones
    // normal. The default x of 395 lies in the name column, x 50 in the number column.
    EXPECT_EQ(at(picture, 0), alternative);
    EXPECT_EQ(at(picture, 1), normal);
    table.allowAlternativeRows = false;
    picture = paintBack(66);
    EXPECT_EQ(at(picture, 0), normal);
    EXPECT_EQ(at(picture, 1), normal);

    // Cell colours of the delegate and the column, but not on a selected row.
    delegate->cellColor = QColor(Qt::yellow);
    // In the name column the delegate's yellow and this magenta compete, and the column's colour
    // wins. The number column is given no colour here, so yellow remains at x 50.
    adapter->nameColumn()->backgroundColor = KXColor(Qt::magenta);
    // These are the rows the table holds, so the flags show at the next paint without another
    // load.
    rows[1]->isSelected = true;
    rows[2]->isSelectedRight = true;
    picture = paintBack(66);
    EXPECT_EQ(at(picture, 0, 50), QColor(Qt::yellow).rgb());
    EXPECT_EQ(at(picture, 0, 395), QColor(Qt::magenta).rgb());
    // Both columns are checked because the selection has to hide yellow and magenta alike.
    EXPECT_EQ(at(picture, 1, 50), table.selectedRowBackgroundColor.currentColor().rgb());
    EXPECT_EQ(at(picture, 1, 395), table.selectedRowBackgroundColor.currentColor().rgb());
    EXPECT_EQ(at(picture, 2, 395), table.rightClickSelectedRowBackgroundColor.currentColor().rgb());

    table.resize(400, 22 * 4);
    const QImage whole = table.grab().toImage();
    ASSERT_FALSE(whole.isNull());
    // The picture is written for looking at; the result of save is not checked, so a failed write
    // does not fail the test.
    whole.save(QString::fromStdString((test::tablesArtefactFolder() / "back-selection.png").string()));
}

TEST_F(QuickTableBackRendererTest, GroupBandsCountAsLines) {
    const auto a1 = adapter->makeRow(1, "A");
    const auto a2 = adapter->makeRow(2, "A");
    load({a1, a2, adapter->makeRow(3, "B")});
    table.groupRows("name");
    ASSERT_EQ(table.tableGroups().size(), 2U);
    // The groups are handed out as const, so the cast edits the table's own group in place. B is
    // left closed and contributes its band but not its row.
    const_cast<TableGroup&>(table.tableGroups()[0]).isOpen = true;
    const QImage picture = paintBack(110);
    const QRgb band = table.backRenderer().groupByRowBackgroundColor.rgb();
    EXPECT_EQ(at(picture, 0), band);
    EXPECT_EQ(at(picture, 1), table.rowBackgroundColor.currentColor().rgb());
    EXPECT_EQ(at(picture, 2), table.rowAlternativeBackgroundColor.currentColor().rgb());
    EXPECT_EQ(at(picture, 3), band);
    EXPECT_EQ(at(picture, 4), table.backgroundColor.currentColor().rgb());

    table.resize(400, 22 * 5);
    const QImage whole = table.grab().toImage();
    ASSERT_FALSE(whole.isNull());
    whole.save(QString::fromStdString((test::tablesArtefactFolder() / "back-groups.png").string()));
}

// The rows of a picture whose pixel at x has the colour: where a header band is.
std::vector<int> linesOfColour(const QImage& picture, QRgb colour, int x = 395) {
    std::vector<int> lines;
    for (int y = 0; y < picture.height(); ++y) {
        // Only an exact match counts, so a line drops out when something else covers its pixel at
        // x.
        if (picture.pixel(x, y) == colour) {
            lines.push_back(y);
        }
    }
    return lines;
}

// How many pixels of the band's lines satisfy the test.
int pixelsIn(const QImage& picture, const std::vector<int>& lines, const std::function<bool(QColor)>& test) {
    int count = 0;
    for (const int y : lines) {
        for (int x = 0; x < picture.width(); ++x) {
            // A QColor built from a QRgb ignores the alpha, so the predicates compare red, green
            // and blue alone.
            count += test(QColor(picture.pixel(x, y))) ? 1 : 0;
        }
    }
    return count;
}

TEST_F(QuickTableBackRendererTest, AGroupHeaderIsDrawnWithTheGroupsOwnFields) {
    load({adapter->makeRow(1, "A"), adapter->makeRow(2, "B")});
    table.groupRows("name");
    ASSERT_EQ(table.tableGroups().size(), 2U);
    table.resize(400, 22 * 3);
    // The reference picture, taken while both groups still have their default fields.
    const QImage before = table.grab().toImage();

    // Cleared fields fall back to the theme's band and the table's arrows: the
    // same picture as the groups' defaults.
    auto& plain = const_cast<TableGroup&>(table.tableGroups()[1]);
    // Cleared means an invalid QColor or a null QImage, which is what the default constructors
    // give.
    plain.groupByRowBackgroundColor = QColor();
    plain.groupByRowTextColor = QColor();
    plain.arrowImage = QImage();
    plain.arrowBackImage = QImage();
    EXPECT_EQ(table.grab().toImage(), before);

    auto& own = const_cast<TableGroup&>(table.tableGroups()[0]);
    own.groupByRowBackgroundColor = QColor(Qt::magenta);
    // The arrow holds 10 x 10 = 100 green pixels. The check below asks for 80, which leaves room
    // for lines that linesOfColour does not return.
    QImage arrow(10, 10, QImage::Format_ARGB32);
    arrow.fill(Qt::green);
    own.arrowImage = arrow;
    own.font.setPointSize(16);
    own.font.setBold(true);
    own.updateAttributedTitle();
    own.attributedStringColor = QColor(Qt::red);
    const QImage picture = table.grab().toImage();
    picture.save(QString::fromStdString((test::tablesArtefactFolder() / "group-own-fields.png").string()));

    const auto ownBand = linesOfColour(picture, QColor(Qt::magenta).rgb());
    ASSERT_GE(ownBand.size(), 10U) << "the group's own background";
    EXPECT_GE(pixelsIn(picture, ownBand, [](QColor c) { return c == QColor(Qt::green); }), 80)
        << "the group's own arrow";
    // Magenta and red both have a red part of 255, so it is the low blue that tells a glyph from
    // the band, whose blue is 255. Bounds instead of equality also admit blended glyph edges.
    EXPECT_GT(
        pixelsIn(picture, ownBand, [](QColor c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }),
        20)
        << "the title in the group's colour";
    const auto plainBand = linesOfColour(picture, table.backRenderer().groupByRowBackgroundColor.rgb());
    ASSERT_GE(plainBand.size(), 10U) << "the other group keeps the theme's band";
    // The arrow set on one group must not turn up in the header of another.
    EXPECT_EQ(pixelsIn(picture, plainBand, [](QColor c) { return c == QColor(Qt::green); }), 0);

    // A theme change gives the groups the new theme's colours.
    installColorThemeReader([] { return ColorTheme::dark; });
    // Reader and palette both say dark before applyAppearance runs. That call replaces colours set
    // on single groups: the red title of group 0 and the cleared background of group 1 both give
    // way to the theme's.
    ColorManager::applyTheme(ColorTheme::dark);
    table.applyAppearance();
    EXPECT_EQ(table.tableGroups()[1].groupByRowBackgroundColor,
              Colors::shared().color(ColorEntry::groupByRowBackgroundColor));
    EXPECT_EQ(table.tableGroups()[0].attributedStringColor,
              Colors::shared().color(ColorEntry::groupByRowTextColor));
    // The fixture's destructor resets only the reader, so the palette is put back here for
    // whatever runs next.
    ColorManager::applyTheme(ColorTheme::light);
}

TEST_F(QuickTableBackRendererTest, DecimalChangesAndNameValueRowsColourTheirCells) {
    auto decimal = std::dynamic_pointer_cast<DecimalColumnItem>(adapter->numberColumn());
    ASSERT_NE(decimal, nullptr);
    // By sign, 5 counts as a rise and -5 as a fall. Row 0 therefore ends green; row 1 gets a
    // decrease colour with alpha 0, which is passed over for the column's blue. The delegate's
    // yellow loses in both cells.
    decimal->coloringMode = ColoringMode::sign;
    decimal->increaseBackgroundColor = KXColor(Qt::green);
    decimal->decreaseBackgroundColor = KXColor(QColor(0, 0, 0, 0));
    decimal->backgroundColor = KXColor(Qt::blue);
    auto dual =
        std::make_shared<ClearNameRow>(std::make_shared<test::TestRecord>(test::TestRecord{0, "dual"}));
    // This row is not made by the adapter's makeRow, so its cells are created here from the
    // adapter's columns before it is loaded.
    dual->makeCells(adapter->columnsDictionary);
    // With this identifier the name column acts as the name cell of a name/value row, so row 2 is
    // offered its nameBackgroundColor at x 395.
    adapter->nameColumn()->identifier = "panel.dualRow.name";
    load({adapter->makeRow(5, "up"), adapter->makeRow(-5, "down"), dual});
    delegate->cellColor = QColor(Qt::yellow);
    const QImage picture = paintBack(66);
    // A rise takes the increase colour; a transparent decrease colour falls back to the column's.
    EXPECT_EQ(at(picture, 0, 50), QColor(Qt::green).rgb());
    EXPECT_EQ(at(picture, 1, 50), QColor(Qt::blue).rgb());
    // The clear name colour keeps the delegate's.
    EXPECT_EQ(at(picture, 2, 395), QColor(Qt::yellow).rgb());

    table.resize(400, 88);
    const QImage whole = table.grab().toImage();
    whole.save(QString::fromStdString((test::tablesArtefactFolder() / "back-decimal-changes.png").string()));
}

} // namespace
} // namespace quantelo
