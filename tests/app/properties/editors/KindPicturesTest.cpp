// Pictures of the line-style, font, alignment, table, Tab-order and time rows
// in both shipped themes, as the settings dialog shows them.

#include "properties/editors/DynPropertyTableView.h"
#include "properties/editors/LineStyleControl.h"
#include "properties/kinds/AlignmentDynProperty.h"
#include "properties/kinds/FontDynProperty.h"
#include "properties/kinds/LineStyleDynProperty.h"
#include "properties/kinds/PointsTableDynProperty.h"
#include "properties/kinds/RespondersDynProperty.h"
#include "properties/kinds/StackDynProperty.h"
#include "properties/kinds/StringDynProperty.h"
#include "properties/kinds/TimePickerDynProperty.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QMenu>
#include <QPainter>
#include <QTableView>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quantelo {
namespace {

// A minimal record for the points table. The row factory below never looks at its time or its
// fixed price of 101.25; the table only needs records to count and hand over.
class PointRecord final : public PropertyTableRecord {
public:
    explicit PointRecord(double time) : time(time) {}
    std::string_view recordKind() const override { return "point"; }
    nlohmann::json toJson() const override { return {{"point", {time, 101.25}}}; }
    double time;
};

// A settings page of rows, each as the dialog places it.
std::unique_ptr<QWidget> pageOf(const DynPropertyList& rows, int width) {
    // The caller owns the page, and the layout makes each view a child of it, so views die with
    // the page. A test that goes on to use an editor must therefore keep the returned pointer.
    auto page = std::make_unique<QWidget>();
    // The colour is read at the time of the call, so the theme has to be applied before the page
    // is built. Without the automatic fill the page would not paint this background itself.
    QPalette background = page->palette();
    background.setColor(QPalette::Window, Colors::shared().settingsBackground());
    page->setPalette(background);
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(8, 8, 8, 8);
    for (const auto& row : rows) {
        // A row may give no view; it is then left out of the layout.
        if (QWidget* view = row->makeLabeledView(Qt::Horizontal, 140, 500)) {
            layout->addWidget(view);
        }
    }
    // The height hint is meaningful only once all rows are in the layout.
    page->resize(width, page->sizeHint().height());
    page->show();
    return page;
}

// The function returns void because ASSERT_FALSE needs that. A null picture ends this helper only;
// the calling test carries on with its next picture.
void savePicture(const QImage& picture, const std::string& name) {
    ASSERT_FALSE(picture.isNull()) << name;
    std::set<QRgb> colours;
    // Every third pixel both ways is enough to tell a drawn page from an empty one: 320 columns
    // give 107 samples a line.
    for (int x = 0; x < picture.width(); x += 3) {
        for (int y = 0; y < picture.height(); y += 3) {
            colours.insert(picture.pixel(x, y));
        }
    }
    // A blank page has one colour. Needing at least four shows that something was drawn, not that
    // it looks right; that is for whoever opens the saved file.
    EXPECT_GT(colours.size(), 3U) << name;
    picture.save(QString::fromStdString((test::artefactFolder("properties") / (name + ".png")).string()));
}

// Each pass builds all its rows and pages afresh after switching the theme, so nothing drawn in
// light colours carries over into the dark pictures.
TEST(KindPicturesTest, RowsInBothThemes) {
    test::testApplication();
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const std::string suffix = theme == ColorTheme::dark ? "-dark" : "-light";
        // The lambda copies the theme, so the reader stays valid after this pass until the next
        // one replaces it.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);

        // The line style with its pop-up open and a sample under the pointer.
        auto pen = std::make_shared<LineStyleDynProperty>(
            Pen::make(QColor(230, 80, 40), 2, DashStyle::shaped), "property.lineStyle", "", std::nullopt,
            EPropertyGroupID::view, EPropertySubGroupID::view);
        auto linePage = pageOf({pen}, 320);
        // The editor exists only because pageOf has already asked the row for its view; before
        // that innerView() is null.
        auto* control = dynamic_cast<LineStyleControl*>(pen->innerView());
        ASSERT_NE(control, nullptr);
        QMenu* menu = control->lineStylePopUpButton->popUpMenu();
        // popup() returns at once, where exec() would block the test until the menu closed.
        menu->popup(control->mapToGlobal(QPoint(0, control->height())));
        // Index 2 is the shaped sample, the same style as the row's pen. Selecting it in code
        // gives the hovered look without moving a pointer.
        control->lineStylePopUpButton->samples()[2]->setSelected(true);
        // The menu is a window of its own and does not appear in a grab of the page, so the two
        // are taken separately and joined below.
        const QImage row = linePage->grab().toImage();
        const QImage popUp = menu->grab().toImage();
        // Wide enough for either part: with a row of 320 and a pop-up of 150 the width is max(320,
        // 220) = 320.
        QImage both(std::max(row.width(), popUp.width() + 70), row.height() + popUp.height(),
                    QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, and the two drawings leave gaps beside the pop-up.
        both.fill(Colors::shared().settingsBackground());
        QPainter painter(&both);
        painter.drawImage(0, 0, row);
        painter.drawImage(70, row.height(), popUp);
        // The painter stays in scope, so it has to be ended before the image is read and saved.
        painter.end();
        menu->close();
        savePicture(both, "line-style-row" + suffix);

        // Font and alignment rows.
        QFont font = FontDynProperty::defaultFont();
        font.setBold(true);
        auto fontRow = std::make_shared<FontDynProperty>(font, "settings.drawing.position.font", std::nullopt,
                                                         EPropertyGroupID::view, EPropertySubGroupID::view);
        auto alignment = std::make_shared<AlignmentDynProperty>(
            TextAlignment::center, "property.ContentAlignment", std::nullopt, EPropertyGroupID::view,
            EPropertySubGroupID::view);
        // The temporary page lives until the end of this statement, long enough for the grab to be
        // turned into an image.
        savePicture(pageOf({fontRow, alignment}, 380)->grab().toImage(), "font-alignment-rows" + suffix);

        // A points table with its bar: each row a date and a price side by side.
        DynPropertyList keep;
        auto points = std::make_shared<PointsTableDynProperty>(
            PropertyTableRecords{std::make_shared<PointRecord>(1), std::make_shared<PointRecord>(2)}, "",
            EPropertyGroupID::points, EPropertySubGroupID::view,
            [&keep](const std::shared_ptr<PropertyTableRecord>&, int index) -> std::shared_ptr<DynProperty> {
                auto date = std::make_shared<StringDynProperty>("2026-12-19 15:30",
                                                                DynProperty::Init{.key = "point.date"});
                auto price =
                    std::make_shared<StringDynProperty>("101.25", DynProperty::Init{.key = "point.price"});
                auto stack = std::make_shared<StackDynProperty>(
                    DynPropertyList{date, price}, EPropertyGroupID::points, EPropertySubGroupID::view);
                // The index counts from zero, so the first row is titled "Point 1".
                stack->title = "Point " + std::to_string(index + 1);
                // A second owner for each stack, beyond the pointer returned. The list is declared
                // before the table property and so outlives the callback that refers to it.
                keep.push_back(stack);
                return stack;
            },
            [] { return std::make_shared<PointRecord>(3); }, [](const PropertyTableRecords&) {});
        // Set before pageOf, which builds the view.
        points->height = 160;
        auto tablePage = pageOf({points}, 520);
        savePicture(tablePage->grab().toImage(), "points-table" + suffix);

        // The Tab-order table while "control.price" is dragged (its row picked up).
        using T = ControlType;
        // Both lists name the same four controls in the same order; only the flag of T::tif
        // differs, false in the first and true in the second.
        auto order = std::make_shared<RespondersDynProperty>(
            std::vector<Control>{{true, T::quantity}, {true, T::price}, {false, T::tif}, {true, T::buy}},
            std::vector<Control>{{true, T::quantity}, {true, T::price}, {true, T::tif}, {true, T::buy}});
        order->height = 160;
        auto orderPage = pageOf({order}, 520);
        auto* table = dynamic_cast<DynPropertyTableView*>(order->innerView());
        ASSERT_NE(table, nullptr);
        // Rows count from zero, so row 1 is T::price. The selection stands in for the drag; no
        // mouse events are sent.
        table->tableView()->selectRow(1);
        savePicture(orderPage->grab().toImage(), "tab-order-drag" + suffix);

        // The time row.
        auto time = std::make_shared<TimePickerDynProperty>(
            9, 30, 17, 0, "property.indicator.startEndDayTime", "property.indicator.lineStyle", std::nullopt,
            EPropertyGroupID::properties, EPropertySubGroupID::view);
        savePicture(pageOf({time}, 360)->grab().toImage(), "time-row" + suffix);
    }
    // The reader is shared by the whole program, so the last pass's lambda must not stay behind
    // for later tests.
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
