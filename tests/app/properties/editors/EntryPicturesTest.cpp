// Pictures of the entry-form rows (multi-select with its list open, date and
// time with its icon, buttons, a wrapped message) in both shipped themes.

#include "controls/inputs/CheckedPopUpButton.h"
#include "properties/editors/InputFieldControl.h"
#include "properties/kinds/ButtonsDynProperty.h"
#include "properties/kinds/DateTimePickerDynProperty.h"
#include "properties/kinds/InputFieldDynProperty.h"
#include "properties/kinds/MultiselectDynProperty.h"
#include "support/TestApplication.h"
#include "support/TestPaths.h"
#include "theme/ColorManager.h"
#include "theme/ColorTheme.h"
#include "theme/Colors.h"

#include <QPainter>
#include <QPlainTextEdit>
#include <QTimeZone>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quantelo {
namespace {

// A settings page of rows, each as the dialog places it.
std::unique_ptr<QWidget> entryPageOf(const DynPropertyList& rows, int width) {
    // The caller owns the page, and the page owns its layout and the row views added to it. The
    // height is taken from the size hint after the rows are in, since before that the hint would
    // cover the margins alone.
    auto page = std::make_unique<QWidget>();
    QPalette background = page->palette();
    background.setColor(QPalette::Window, Colors::shared().settingsBackground());
    page->setPalette(background);
    page->setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(8, 8, 8, 8);
    for (const auto& row : rows) {
        // A property may return no view; such a row is left out of the page.
        if (QWidget* view = row->makeLabeledView(Qt::Horizontal, 120, 230)) {
            layout->addWidget(view);
        }
    }
    page->resize(width, page->sizeHint().height());
    page->show();
    return page;
}

// Guards against saving an empty picture: it samples every third pixel in both directions and asks
// for more than three different colours, which a page with only its background painted could not
// reach. The ASSERT ends this helper alone, so the calling test goes on after a failure here.
void saveEntryPicture(const QImage& picture, const std::string& name) {
    ASSERT_FALSE(picture.isNull()) << name;
    std::set<QRgb> colours;
    for (int x = 0; x < picture.width(); x += 3) {
        for (int y = 0; y < picture.height(); y += 3) {
            colours.insert(picture.pixel(x, y));
        }
    }
    EXPECT_GT(colours.size(), 3U) << name;
    picture.save(QString::fromStdString((test::artefactFolder("properties") / (name + ".png")).string()));
}

TEST(EntryPicturesTest, RowsInBothThemes) {
    test::testApplication();
    for (const ColorTheme theme : {ColorTheme::light, ColorTheme::dark}) {
        const std::string suffix = theme == ColorTheme::dark ? "-dark" : "-light";
        // The reader keeps its own copy of the theme, so it stays valid after this pass of the
        // loop. Both the reader and the colours are switched before any widget is built, so that
        // the page and its rows are created under the theme being drawn.
        installColorThemeReader([theme] { return theme; });
        ColorManager::applyTheme(theme);

        // The notification choice with its check list shown under it.
        SelectorObjects items;
        for (const auto& [key, title, on] :
             {std::tuple{"sound", "Sound", false}, std::tuple{"email", "E-mail", true},
              std::tuple{"push", "Push", true}}) {
            items.push_back(std::make_shared<SelectorObject>(SelectorObject{key, title, on}));
        }
        auto notify = std::make_shared<MultiselectDynProperty>(
            items, "settings.alort.notify", std::nullopt, EPropertyGroupID::general,
            EPropertySubGroupID::view, CheckBoxTableViewType::atLeastOne);
        auto page = entryPageOf({notify}, 360);
        auto* popUp = qobject_cast<CheckedPopUpButton*>(notify->innerView());
        ASSERT_NE(popUp, nullptr);
        ASSERT_NE(popUp->checkTable(), nullptr);
        // Gives the list the button's width, so that in the joined picture it lines up with the
        // button it belongs to.
        popUp->checkTable()->resize(popUp->width(), popUp->checkTable()->height());
        popUp->checkTable()->show();
        const QImage row = page->grab().toImage();
        const QImage list = popUp->checkTable()->grab().toImage();
        // Tall enough for the row, the list and four spare pixels at the bottom. With a row of 40
        // and a list of 60 the picture is 104 high.
        QImage both(row.width(), row.height() + list.height() + 4, QImage::Format_ARGB32);
        // A new QImage has undefined contents, so the areas that neither picture covers need a
        // fill.
        both.fill(Colors::shared().settingsBackground());
        QPainter painter(&both);
        painter.drawImage(0, 0, row);
        // The list goes directly under the row, shifted right by the button's distance from the
        // page's left edge; the label column in front of it stays empty.
        painter.drawImage(popUp->mapTo(page.get(), QPoint(0, 0)).x(), row.height(), list);
        // Ends painting before the image is read and saved.
        painter.end();
        saveEntryPicture(both, "multiselect-open" + suffix);

        // The expiration with its info icon, and the parameters heading.
        auto expiration = std::make_shared<DateTimePickerDynProperty>(
            QDateTime(QDate(2030, 5, 1), QTime(9, 30), QTimeZone::utc()), false, "alort.title.expiration", "",
            "The alert expires then");
        auto buttons = std::make_shared<ButtonsDynProperty>(
            "alort.title.parametrs", true, "", "Set the price and condition", std::nullopt,
            "alort.btn.orderEntry", EPropertyGroupID::general, EPropertySubGroupID::view);
        // The page is a temporary that lives until the end of this statement, long enough for grab
        // to copy it into an image.
        saveEntryPicture(entryPageOf(DynPropertyList{expiration, buttons}, 380)->grab().toImage(),
                         "date-time-and-buttons-rows" + suffix);

        // A message that wraps, by character, inside its box.
        auto text = std::make_shared<InputFieldDynProperty>(
            "alort.title.message", false, "",
            "EURUSD reached 1.08450 - Bid crossed the upper band of the session, check the order book",
            std::nullopt, EPropertyGroupID::general, EPropertySubGroupID::view, 100, true);
        auto textPage = entryPageOf({text}, 260);
        // The cast reaches the text box itself, so the wrap can be checked by its line count as
        // well as seen in the picture.
        auto* field = dynamic_cast<InputFieldControl*>(text->innerView());
        ASSERT_NE(field, nullptr);
        // The message has no line break of its own, so more than one line can come only from
        // wrapping in the narrow page.
        EXPECT_GT(field->field()->document()->lineCount(), 1) << "the text wraps";
        saveEntryPicture(textPage->grab().toImage(), "input-field-wrapped" + suffix);
    }
    // Takes the test's reader out again, so the last theme of the loop is not forced on tests that
    // run later in the same process.
    installColorThemeReader({});
}

} // namespace
} // namespace quantelo
