#include "controls/inputs/FilterView.h"

#include "controls/inputs/KXTextEdit.h"
#include "foundation/locale/LanguageSwitch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

namespace quantelo {

FilterView::FilterView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(4);
    searchField_ = new KXTextEdit(KXColoringStyle::classic, this);
    searchField_->setObjectName(QStringLiteral("searchField"));
    searchField_->setPlaceholderText(QString::fromStdString(localized("panel.search.placeholder")));
    resultLabel_ = new QLabel(this);
    resultLabel_->setObjectName(QStringLiteral("resultLabel"));
    closeButton_ = new QToolButton(this);
    closeButton_->setObjectName(QStringLiteral("closeButton"));
    closeButton_->setText(QStringLiteral("×"));
    closeButton_->setAutoRaise(true);
    layout->addWidget(searchField_, 1);
    layout->addWidget(resultLabel_);
    layout->addWidget(closeButton_);
    connect(closeButton_, &QToolButton::clicked, this, [this] { closeFilter(); });
}

void FilterView::updateResultLabel() {
    resultLabel_->setText(showResult ? QString::number(filteredRowsCount) : QString());
}

void FilterView::closeFilter() {
    if (auto* listener = delegate()) {
        listener->filterViewDidClose(*this);
    }
}

} // namespace quantelo
