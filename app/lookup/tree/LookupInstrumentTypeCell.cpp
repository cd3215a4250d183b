/*
 * Builds the type row's cell from a check box, a plate and a text, and places them by hand from
 * left to right. The constructor makes the parts as children of one content widget, and
 * layoutContent works out their places from the cell's size, at the end of construction and on
 * each resize.
 */
#include "lookup/tree/LookupInstrumentTypeCell.h"

#include "controls/inputs/InstrumentTypeSignTextField.h"
#include "controls/views/Font.h"

#include <QCheckBox>
#include <QLabel>

#include <algorithm>

namespace quantelo {

namespace {

constexpr int kTypePlateWidth = 30;
constexpr int kTypePlateHeight = 14;

} // namespace

LookupInstrumentTypeCell::LookupInstrumentTypeCell(QWidget* parent) : InstrumentCellView(parent) {
    setObjectName(QString::fromLatin1(identifier));
    view = new QWidget(this);
    selectCheckBox = new QCheckBox(view);
    selectCheckBox->setObjectName(QStringLiteral("SymbolLookupTypeCheckBox"));
    instrumentTypeSign = new InstrumentTypeSignTextField(view);
    instrumentTypeSign->setObjectName(QStringLiteral("SymbolLookupInstrumentTypePlate"));
    instrumentTypeText = new QLabel(view);
    instrumentTypeText->setObjectName(QStringLiteral("SymbolLookupInstrumentTypeText"));
    instrumentTypeText->setFont(Font::regularText());
    // Clicks on the text and the plate pass through to what lies beneath them; the box takes its
    // own.
    instrumentTypeText->setAttribute(Qt::WA_TransparentForMouseEvents);
    instrumentTypeSign->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(selectCheckBox, &QCheckBox::clicked, this, [this] { actionCheckBoxCellView(selectCheckBox); });
    layoutContent();
}

void LookupInstrumentTypeCell::resizeEvent(QResizeEvent* event) {
    InstrumentCellView::resizeEvent(event);
    layoutContent();
}

void LookupInstrumentTypeCell::layoutContent() {
    view->setGeometry(rect());
    const int h = height();
    int x = 2;
    if (selectCheckBoxWidth > 0) {
        selectCheckBox->setGeometry(x, (h - 18) / 2, selectCheckBoxWidth, 18);
        x += selectCheckBoxWidth + 2;
    }
    // With a box 18 wide the plate starts at 22 and the text at 58; with no room for the box, at 2
    // and 38.
    instrumentTypeSign->setGeometry(x, (h - kTypePlateHeight) / 2, kTypePlateWidth, kTypePlateHeight);
    x += kTypePlateWidth + 6;
    instrumentTypeText->setGeometry(x, 0, std::max(0, width() - x - 2), h);
}

} // namespace quantelo
