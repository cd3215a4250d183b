/*
 * Draws one consensus row out of reusable widgets: the constructor lays them out once, and
 * configure() fills them anew for whatever item the row holds. Nothing refers back to the item, so
 * a change to its percent, symbol or highlight shows only after another configure(). Colours are
 * read from the shared palette at the moment of the call, so a theme change also needs the row
 * configured again.
 */
#include "info/scanners/MarketConsensusTableCellView.h"

#include "controls/views/ColoredView.h"
#include "controls/views/InfoView.h"
#include "foundation/locale/LanguageSwitch.h"
#include "foundation/numbers/NumberFormatting.h"
#include "info/scanners/MarketConsensusIndicatorView.h"
#include "info/scanners/MarketConsensusItem.h"
#include "instruments/SymbolInfo.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>

namespace quantelo {

namespace {

// The expert-choice icon, shared by every row: the bundle's "info", else its
// small info icon.
const QPixmap& infoIcon() {
    // Built on the first call and kept for the life of the program. A pixmap needs the running
    // application, so this can't be a global made before start-up.
    static const QPixmap icon = [] {
        const QImage named = namedImage(QStringLiteral("info"));
        return QPixmap::fromImage(named.isNull() ? namedImage(QStringLiteral("infoIconSmallLight")) : named);
    }();
    return icon;
}

void setConsensusTextColor(QLabel& label, const QColor& color) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, color);
    label.setPalette(palette);
}

QString consensusFormatted(const char* key, const std::string& argument) {
    QString text = QString::fromStdString(localized(key));
    // Every "%@" in the localized text gives way to the argument; a text without the mark is shown
    // unchanged.
    text.replace(QStringLiteral("%@"), QString::fromStdString(argument));
    return text;
}

} // namespace

MarketConsensusTableCellView::MarketConsensusTableCellView(QWidget* parent) : QWidget(parent) {
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    backgroundView_ = new ColoredView(this);
    stack->addWidget(backgroundView_, 0, 0);
    auto* row = new QHBoxLayout(backgroundView_);
    row->setContentsMargins(6, 2, 6, 2);
    row->setSpacing(6);
    titleLabel_ = new QLabel(backgroundView_);
    titleLabel_->setObjectName(QStringLiteral("MarketConsensusTableCellView_titleLabel_Id"));
    checkImage_ = new InfoView(backgroundView_);
    checkImage_->setObjectName(QStringLiteral("MarketConsensusTableCellView_checkImage_Id"));
    checkImage_->setFixedSize(14, 14);
    checkImage_->setScaledContents(true);
    // The bars line up whether a row has the mark or not.
    QSizePolicy keep = checkImage_->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    checkImage_->setSizePolicy(keep);
    indicatorView_ = new MarketConsensusIndicatorView(backgroundView_);
    indicatorView_->setFixedHeight(6);
    indicatorView_->setMinimumWidth(40);
    valueLabel_ = new QLabel(backgroundView_);
    valueLabel_->setObjectName(QStringLiteral("MarketConsensusTableCellView_valueLabel_Id"));
    valueLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueLabel_->setMinimumWidth(56);
    row->addWidget(titleLabel_, 3);
    row->addWidget(checkImage_);
    row->addWidget(indicatorView_, 2, Qt::AlignVCenter);
    row->addWidget(valueLabel_);
}

std::string MarketConsensusTableCellView::percentText(double percent) {
    // The addend lifts values whose binary form falls just short of a decimal tie: 1.005 is stored
    // a little below 1.005, and adding 1e-12 puts it above. For other values it is far too small
    // to matter in two decimals.
    return NumberFormatting::formatAmount(percent + 1e-12, 2, 2, std::nullopt, false, std::string_view()) +
           "%";
}

void MarketConsensusTableCellView::configure(const MarketConsensusItem& item, const QColor& barColor,
                                             int row) {
    const Colors& colors = Colors::shared();
    // A right-click highlight wins over a left-click one, and both win over the stripes. Rows
    // count from 0 here while the stripe names count from 1, so row 0 takes the odd colour.
    const QColor background =
        item.isRightSelected  ? colors.color(ColorEntry::tableRightClickSelectedRowBackgroundColor)
        : item.isLeftSelected ? colors.color(ColorEntry::tableSelectedRowBackgroundColor)
        : row % 2 == 0        ? colors.color(ColorEntry::tableOddRowBackgroundColor)
                              : colors.color(ColorEntry::tableEvenRowBackgroundColor);
    backgroundView_->setBackgroundColor(background);

    setConsensusTextColor(*titleLabel_, colors.color(ColorEntry::mcInstrumentTitleColor));
    titleLabel_->setText(QString::fromStdString(item.symbol ? item.symbol->fullSymbolName() : item.name));

    const std::string percent = percentText(item.percent);
    setConsensusTextColor(*valueLabel_, colors.color(ColorEntry::mcPercentColor));
    valueLabel_->setText(QString::fromStdString(percent));
    valueLabel_->setToolTip(consensusFormatted(item.type == MarketOperationType::buy
                                                   ? "panel.marketConsensus.tootlip.longOnThisSymbol"
                                                   : "panel.marketConsensus.tootlip.shortOnThisSymbol",
                                               percent));

    // These are plain fields, so writing them repaints nothing; without update() the bar could
    // keep its old width and colour on screen.
    indicatorView_->percent = item.percent;
    indicatorView_->indicatorBackground = barColor;
    indicatorView_->update();

    checkImage_->setPixmap(infoIcon());
    checkImage_->infoViewText = QString::fromStdString(localized("panel.marketConsensus.expertChoice"));
    checkImage_->setVisible(item.expertChoice);
}

} // namespace quantelo
