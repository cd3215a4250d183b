// Pictures of the suggestion field offscreen (left in the "lookup" test
// artefacts), with the bundle's palette and English texts: instrument rows
// with the typed "aap" coloured, an open underlier with a loading series,
// 25-point plain text rows and the not-found mark.

#include "SuggestTestSupport.h"

#include "../LookupTestSupport.h"
#include "../tree/TreeTestSymbols.h"

#include "controls/inputs/InstrumentTypeSignTextField.h"
#include "controls/inputs/NumericControlServices.h"
#include "controls/views/IntellisenseTableView.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "lookup/highlight/HighlightedLabel.h"
#include "lookup/suggest/SerieObject.h"
#include "lookup/suggest/SerrieIntellisenseCellView.h"
#include "lookup/suggest/SymbolIntellisenseTableCellView.h"
#include "lookup/suggest/UnderlierObject.h"
#include "support/TestPaths.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace quantelo {
namespace {

using test::treeInstrument;
using test::treeSymbol;

// Works on a copy of the shared tree instrument, because the exchange and overview have to be set
// before the instrument is handed out as const.
std::shared_ptr<const Instrument> suggestionInstrument(std::int32_t id, KXInstrumentType type,
                                                       const char* exchange, const char* overview = "") {
    auto instrument = std::make_shared<Instrument>(*treeInstrument(id, type));
    instrument->tradingEx = exchange;
    instrument->overview = overview;
    return instrument;
}

// The name serves both as the symbol's display name and as the row's text, which the width checks
// read back through string(). An empty overview here, together with an empty one in the
// instrument, gives a row without a description.
IntellisenseObjectPtr suggestionSymbolRow(const std::shared_ptr<const Instrument>& instrument,
                                          std::int64_t id, const char* name, const char* overview) {
    const auto symbol = treeSymbol(instrument, SymbolID(7, id), name,
                                   [&](SymbolInfo::Fields& f) { f.defaultOverview = std::string(overview); });
    return std::make_shared<IntellisenseObject>(symbol, QString::fromUtf8(name));
}

// Pending events run first so that outstanding layout and paint work is done before the grab. The
// panel may be null or hidden, as in the not-found case, since windowWithPopups skips such
// entries. The assertion in here ends this helper, not the test that called it.
void saveSuggestionPicture(test::SuggestWindow& shown, const char* name) {
    QApplication::processEvents();
    std::vector<QWidget*> popups{shown.panel()};
    if (shown.field->infoPopover) {
        // The popover's top-level window is added rather than the popover itself, because the
        // picture places popups by their position relative to the field's window.
        popups.push_back(shown.field->infoPopover->window());
    }
    const QImage picture = test::windowWithPopups(*shown.window, popups);
    ASSERT_FALSE(picture.isNull()) << name;
    picture.save(QString::fromStdString((test::artefactFolder("lookup") / name).string()));
}

// In a narrow instrument field (140 wide, as the trading panels' toolbars
// have it) the list is as wide as its widest name needs beside the type
// sign, flag and exchange: every name shows whole, not cut to "GBP/…".
TEST(SuggestionPictures, ANarrowFieldsListShowsEachNameWhole) {
    test::SuggestWindow shown;
    shown.window->resize(520, 500);
    shown.field->resize(140, 20);
    const auto forex = suggestionInstrument(5, KXInstrumentType::forex, "FXALL");
    const auto options = suggestionInstrument(6, KXInstrumentType::options, "CBOE");
    std::vector<IntellisenseObjectPtr> rows = {
        suggestionSymbolRow(forex, 11, "GBP/USD", "British pound / US dollar"),
        suggestionSymbolRow(forex, 12, "EUR/USD", "Euro / US dollar"),
        suggestionSymbolRow(options, 13, "AAPL 270618C00190000", ""),
    };
    // The search text lives outside the field and outlasts the window, so the test sets it before
    // the rows are shown and clears it at the end. Left set, it would carry over into the rows of
    // the next test.
    currentSearchText() = QStringLiteral("gb");
    shown.field->textEdit->setText(QStringLiteral("gb"));
    // The rows go straight to the list instead of through search(), so the test does not depend on
    // when typing triggers a search.
    shown.field->showIntellisense(rows);
    ASSERT_TRUE(shown.listShown());
    // Widths are read below, so layout requests posted while the list was being shown have to be
    // handled first.
    QApplication::processEvents();
    IntellisensePanel& panel = *shown.panel();
    EXPECT_GT(panel.width(), shown.field->width());
    for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
        auto* cell = dynamic_cast<SymbolIntellisenseTableCellView*>(panel.cellAt(row));
        ASSERT_NE(cell, nullptr) << row;
        // The name is measured as if all of it were bold. Where bold runs wider this is the
        // stricter demand, and the label then has room however much of the name is emphasised.
        QFont bold = cell->labelName->font();
        bold.setBold(true);
        const QString name = rows[static_cast<std::size_t>(row)]->string();
        EXPECT_GE(cell->labelName->width(), QFontMetrics(bold).horizontalAdvance(name))
            << name.toStdString() << " in a list " << panel.width() << " wide";
        // Both rectangles are relative to their parent, so the comparison presumes that label and
        // flag share one. QRect::right() is left + width - 1: a label at 10 with width 50 ends at
        // 59, and a flag starting at 60 passes.
        EXPECT_LE(cell->labelName->geometry().right(), cell->flagImg->geometry().left())
            << name.toStdString() << ": the name keeps clear of the flag";
    }
    saveSuggestionPicture(shown, "suggest-narrow-field.png");
    currentSearchText().clear();
}

// The same at the widths of the panels' instrument fields, with few rows and
// with more than the list shows at once (a scroll bar then takes its room
// beside the names): every visible name whole.
TEST(SuggestionPictures, EveryFieldWidthAndRowCountShowsEachNameWhole) {
    const auto forex = suggestionInstrument(5, KXInstrumentType::forex, "FXALL");
    const auto futures = suggestionInstrument(7, KXInstrumentType::futures, "CME");
    const std::vector<std::pair<const char*, const char*>> names = {
        {"GBP/USD", "British pound / US dollar"},
        {"ESH7", "E-mini S&P 500 March 2027"},
        {"EUR/USD", "Euro / US dollar"},
        {"USD/JPY", "US dollar / Japanese yen"},
        {"EUR/GBP", "Euro / British pound"},
        {"AUD/USD", "Australian dollar / US dollar"},
        {"NZD/USD", "New Zealand dollar / US dollar"},
        {"USD/CHF", "US dollar / Swiss franc"},
        {"USD/CAD", "US dollar / Canadian dollar"},
        {"EUR/JPY", "Euro / Japanese yen"},
        {"GBP/JPY", "British pound / Japanese yen"},
        {"EUR/CHF", "Euro / Swiss franc"},
    };
    // Four widths with two row counts make eight cases. Each builds its own window, so no list
    // width carries over from the case before, and the trace names the case that failed.
    for (const int fieldWidth : {90, 140, 180, 240}) {
        for (const std::size_t count : {std::size_t{2}, names.size()}) {
            SCOPED_TRACE(std::to_string(fieldWidth) + " wide, " + std::to_string(count) + " rows");
            test::SuggestWindow shown;
            shown.window->resize(520, 500);
            shown.field->resize(fieldWidth, 20);
            std::vector<IntellisenseObjectPtr> rows;
            for (std::size_t i = 0; i < count; ++i) {
                // The second row is the futures contract, so even the two-row case mixes
                // instrument types. Ids run from 20 to 31 and stay distinct within a list.
                rows.push_back(suggestionSymbolRow(i == 1 ? futures : forex, 20 + std::int64_t(i),
                                                   names[i].first, names[i].second));
            }
            currentSearchText() = QStringLiteral("e");
            shown.field->textEdit->setText(QStringLiteral("e"));
            shown.field->showIntellisense(rows);
            ASSERT_TRUE(shown.listShown());
            QApplication::processEvents();
            IntellisensePanel& panel = *shown.panel();
            int checked = 0;
            for (int row = 0; row < static_cast<int>(rows.size()); ++row) {
                auto* cell = dynamic_cast<SymbolIntellisenseTableCellView*>(panel.cellAt(row));
                // Rows outside the visible part of a long list may have no cell or a hidden one.
                // The cast yields null for a missing cell, so both situations are passed over
                // here.
                if (cell == nullptr || !cell->isVisible()) {
                    continue;
                }
                ++checked;
                QFont bold = cell->labelName->font();
                bold.setBold(true);
                const QString name = rows[static_cast<std::size_t>(row)]->string();
                EXPECT_GE(cell->labelName->width(), QFontMetrics(bold).horizontalAdvance(name))
                    << name.toStdString() << " in a list " << panel.width() << " wide, its cell "
                    << cell->width();
                // The flag's corner is mapped from the cell into the panel, so the cell's own
                // offset within the list counts as well. Comparing it with the cell's width would
                // miss a cell that reaches past the panel.
                EXPECT_LE(cell->mapTo(&panel, cell->flagImg->geometry().topRight()).x(), panel.width())
                    << name.toStdString() << ": the flag within the list";
            }
            // Keeps the loop from passing without having looked at anything: in the two-row case
            // both rows must be visible, in the twelve-row case at least two.
            EXPECT_GE(checked, 2);
            currentSearchText().clear();
        }
    }
}

// All five names contain "aap" when case is ignored, with SAAPX holding it in the middle. The rows
// cover two equities exchanges, a CFD, an option contract and a symbol without any description,
// and the checks address them by their index in the list.
TEST(SuggestionPictures, RowsWithTheTypedTextColoured) {
    test::SuggestWindow shown;
    shown.window->resize(520, 500);
    shown.field->resize(380, 24);
    const auto nasdaq = suggestionInstrument(1, KXInstrumentType::equities, "NASDAQ");
    const auto nyse = suggestionInstrument(2, KXInstrumentType::equities, "NYSE");
    const auto options = suggestionInstrument(3, KXInstrumentType::options, "CBOE");
    const auto cfd = suggestionInstrument(4, KXInstrumentType::cfdEquities, "OTC");
    std::vector<IntellisenseObjectPtr> rows = {
        suggestionSymbolRow(nasdaq, 1, "AAPL", "Apple Inc."),
        suggestionSymbolRow(nyse, 2, "AAP", "Advance Auto Parts Inc."),
        suggestionSymbolRow(cfd, 3, "AAPL.CFD", "Apple Inc. (CFD)"),
        suggestionSymbolRow(options, 4, "AAPL 270618C00190000", "Apple call 190, June 2027"),
        suggestionSymbolRow(nyse, 5, "SAAPX", ""),
    };
    currentSearchText() = QStringLiteral("aap");
    shown.field->textEdit->setText(QStringLiteral("aap"));
    shown.field->showIntellisense(rows);
    ASSERT_TRUE(shown.listShown());
    IntellisensePanel& panel = *shown.panel();
    // The key goes to the edit, which has the focus, not to the panel. The recording field's
    // selectNextItem() merely counts, so the emphasis expected on row 0 has to come about without
    // that hook.
    QTest::keyClick(shown.field->textEdit, Qt::Key_Down);

    auto* first = dynamic_cast<SymbolIntellisenseTableCellView*>(panel.cellAt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isEmphasized()) << "the keyboard row";
    EXPECT_EQ(first->labelName->objectName(), "symbol_IntellisenseLblNameID");
    ASSERT_TRUE(first->labelName->highlightedText());
    // The typed text is lower case and the name upper case, so a single range in "AAPL" also shows
    // that matching ignores case.
    EXPECT_EQ(first->labelName->highlightedText()->matchRanges().size(), 1);
    EXPECT_EQ(first->symbolType->text(), "EQ");
    EXPECT_EQ(first->labelExchange->text(), "NASDAQ");
    EXPECT_EQ(first->leadingOffset(), 8);
    auto* optionRow = dynamic_cast<SymbolIntellisenseTableCellView*>(panel.cellAt(3));
    ASSERT_NE(optionRow, nullptr);
    EXPECT_EQ(optionRow->leadingOffset(), 60) << "an option contract stands indented";
    // Both sources of a description are empty for this row: the NYSE instrument was made without
    // an overview and the symbol was given "".
    auto* bare = dynamic_cast<SymbolIntellisenseTableCellView*>(panel.cellAt(4));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->labelDescription->isHidden()) << "no description anywhere";
    saveSuggestionPicture(shown, "suggest-rows-aap.png");
    currentSearchText().clear();
}

// The list is flat, so nesting shows in the order and indent of the rows: the underlier is row 0,
// the loading series row 1, the open series row 2 with its two contracts as rows 3 and 4, and the
// closed series row 5. The cell indices below rely on that order.
TEST(SuggestionPictures, AnOpenUnderlierWithALoadingSeries) {
    test::SuggestWindow shown;
    shown.window->resize(520, 500);
    shown.field->resize(380, 24);
    const auto options = suggestionInstrument(3, KXInstrumentType::options, "CBOE", "Apple options");
    auto underlier = std::make_shared<UnderlierObject>();
    underlier->name = QStringLiteral("AAPL");
    underlier->description = QStringLiteral("Apple Inc. options");
    underlier->symbol = treeSymbol(options, SymbolID(7, 90), "AAPL");
    underlier->isOpen = true;
    auto loading = std::make_shared<SerieObject>();
    loading->name = QStringLiteral("AAPL 2027-06");
    loading->overview = QStringLiteral("June 2027");
    loading->inProgress = true;
    auto open = std::make_shared<SerieObject>();
    open->name = QStringLiteral("AAPL 2027-09");
    open->overview = QStringLiteral("September 2027");
    open->isOpen = true;
    // Has neither an overview nor a flag set, and no expectation reads its row; it is there for
    // the picture.
    auto closed = std::make_shared<SerieObject>();
    closed->name = QStringLiteral("AAPL 2027-12");
    std::vector<IntellisenseObjectPtr> rows = {
        std::make_shared<IntellisenseObject>(underlier, underlier->name),
        std::make_shared<IntellisenseObject>(loading, loading->name),
        std::make_shared<IntellisenseObject>(open, open->name),
        suggestionSymbolRow(options, 91, "AAPL 270917C00190000", "Call 190"),
        suggestionSymbolRow(options, 92, "AAPL 270917P00190000", "Put 190"),
        std::make_shared<IntellisenseObject>(closed, closed->name),
    };
    // Equal to the underlier's name on purpose for the check below: the empty match ranges then
    // cannot be put down to a text that does not occur in the name.
    currentSearchText() = QStringLiteral("AAPL");
    shown.field->textEdit->setText(QStringLiteral("AAPL"));
    shown.field->showIntellisense(rows);
    ASSERT_TRUE(shown.listShown());
    IntellisensePanel& panel = *shown.panel();

    auto* head = dynamic_cast<SymbolIntellisenseTableCellView*>(panel.cellAt(0));
    ASSERT_NE(head, nullptr);
    // isHidden() looks at the widget's own state, whereas isVisible() would also need its
    // ancestors to be shown.
    EXPECT_FALSE(head->disclosureImg->isHidden());
    EXPECT_EQ(head->symbolType->text(), "OPT");
    EXPECT_TRUE(head->labelName->highlightedText()->matchRanges().isEmpty()) << "underliers colour nothing";
    // The cast also checks the panel's choice of cell: a series row has a different cell class
    // from underliers and contracts, and a wrong choice gives null here.
    auto* spinning = dynamic_cast<SerrieIntellisenseCellView*>(panel.cellAt(1));
    ASSERT_NE(spinning, nullptr);
    // A loading series shows the spinner and hides the disclosure image; the open series below
    // must show the reverse.
    EXPECT_TRUE(spinning->progressIndicator->isAnimating());
    EXPECT_TRUE(spinning->disclosureImg->isHidden());
    auto* opened = dynamic_cast<SerrieIntellisenseCellView*>(panel.cellAt(2));
    ASSERT_NE(opened, nullptr);
    EXPECT_FALSE(opened->disclosureImg->isHidden());
    EXPECT_FALSE(opened->progressIndicator->isVisible());
    const auto* contract = dynamic_cast<SymbolIntellisenseTableCellView*>(panel.cellAt(3));
    ASSERT_NE(contract, nullptr);
    EXPECT_EQ(contract->leadingOffset(), 60);
    saveSuggestionPicture(shown, "suggest-underlier-loading.png");
    currentSearchText().clear();
}

TEST(SuggestionPictures, PlainTextRowsOf25Points) {
    test::SuggestWindow shown;
    // The height reaches the list through the overridden intellisenseRowHeight(), so it is set
    // before the rows are shown. Four rows of 25 and the 3 extra pixels give a panel 103 high.
    shown.field->rowHeight = 25;
    // The row number is appended to the prefix, giving "Main account 1001" to "Main account 1004".
    shown.field->showIntellisense(test::plainRows(4, QStringLiteral("Main account 100")));
    ASSERT_TRUE(shown.listShown());
    EXPECT_EQ(shown.panel()->height(), 4 * 25 + 3);
    QTest::keyClick(shown.field->textEdit, Qt::Key_Down);
    EXPECT_FALSE(shown.panel()->cellAt(0)->isEmphasized()) << "plain rows show the mouse only";
    // The constructor parked the mouse at (5, 5), away from the list, so the hover is made by
    // hand. sendEvent delivers it before returning, and the emphasis can be read straight away.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(shown.panel()->cellAt(1), &enter);
    EXPECT_TRUE(shown.panel()->cellAt(1)->isEmphasized());
    saveSuggestionPicture(shown, "suggest-account-rows.png");
}

// An empty answer while the edit holds text is what marks the field as wrong, so the text is set
// before the empty rows are handed over. No list opens, and the message appears in the popover
// instead.
TEST(SuggestionPictures, TheNotFoundMark) {
    test::SuggestWindow shown;
    shown.field->textEdit->setText(QStringLiteral("ZZZQ"));
    shown.field->showIntellisense({});
    EXPECT_FALSE(shown.listShown());
    ASSERT_EQ(shown.field->errorText, QStringLiteral("Item does not exist"));
    EXPECT_EQ(shown.field->strokeColor(), shown.field->strokeErrorColor);
    // Stops the test here if there is no popover, since the next line dereferences it.
    ASSERT_TRUE(shown.field->infoPopover);
    EXPECT_TRUE(shown.field->infoPopover->isShown());
    saveSuggestionPicture(shown, "suggest-not-found.png");
}

} // namespace
} // namespace quantelo
