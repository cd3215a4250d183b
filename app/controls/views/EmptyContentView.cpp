#include "controls/views/EmptyContentView.h"

#include "controls/views/ColoredView.h"
#include "controls/views/SpinningProgressIndicator.h"
#include "theme/Colors.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quantelo {
namespace {

constexpr int kEmptyContentSpacing = 12;
constexpr int kVerticalEmptyContentSpacing = 4;
constexpr int kEmptyContentSpinnerSide = 32;

} // namespace

EmptyContentView::EmptyContentView(QWidget* parent) : EmptyContentView(parent, kEmptyContentSpacing) {}

EmptyContentView::EmptyContentView(QWidget* parent, int spacing) : QWidget(parent) { setupView(spacing); }

void EmptyContentView::setupView(int spacing) {
    // The background fills the view; the picture (or spinner) and the text sit
    // centred over it.
    auto* stack = new QGridLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    backgroundColoredView_ = new ColoredView(this);
    stack->addWidget(backgroundColoredView_, 0, 0);
    auto* content = new QWidget(this);
    auto* column = new QVBoxLayout(content);
    column->setSpacing(spacing);
    column->addStretch();
    emptyImage_ = new QLabel(content);
    emptyImage_->setAlignment(Qt::AlignCenter);
    emptyImage_->setAccessibleName(QStringLiteral("EmptyContentView_emptyImage_Id"));
    circularProgress_ = new SpinningProgressIndicator(Colors::shared().textFieldTextColor(), content);
    circularProgress_->setFixedSize(kEmptyContentSpinnerSide, kEmptyContentSpinnerSide);
    circularProgress_->hide();
    emptyLabel_ = new QLabel(content);
    emptyLabel_->setAlignment(Qt::AlignCenter);
    emptyLabel_->setWordWrap(true);
    emptyLabel_->setAccessibleName(QStringLiteral("EmptyContentView_emptyLabel_Id"));
    column->addWidget(emptyImage_, 0, Qt::AlignHCenter);
    column->addWidget(circularProgress_, 0, Qt::AlignHCenter);
    // The text takes the column's width (centred in it by its own alignment):
    // a word-wrapped label placed at its size hint wraps into a narrow box
    // and is given the height of fewer lines than it then needs.
    column->addWidget(emptyLabel_);
    column->addStretch();
    stack->addWidget(content, 0, 0);
}

void EmptyContentView::setLoading(bool loading) {
    if (loading == isLoading_) {
        return;
    }
    isLoading_ = loading;
    circularProgress_->setVisible(loading);
    emptyImage_->setVisible(!loading);
    if (loading) {
        circularProgress_->startAnimation();
    } else {
        circularProgress_->stopAnimation();
    }
    updateGeometry();
}

VerticalEmptyContentView::VerticalEmptyContentView(QWidget* parent)
    : EmptyContentView(parent, kVerticalEmptyContentSpacing) {}

} // namespace quantelo
