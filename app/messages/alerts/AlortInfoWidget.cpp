/*
 * Builds a strip of equal-width labels, a small title over a bold value, and fills it from title
 * keys and optional values. A refresh goes through update, which calls rebuildLabels only when the
 * number of titles differs from the number of labels, then rewrites texts and colours in place.
 * The layout itself is the list of labels, so item i in it belongs to title i. Theme colours and
 * localized texts are read again on each refresh that has titles.
 */
#include "messages/alerts/AlortInfoWidget.h"

#include "foundation/locale/LanguageSwitch.h"
#include "theme/Colors.h"

#include <QHBoxLayout>
#include <QPalette>
#include <QVBoxLayout>

namespace quantelo {

namespace {

void paintText(QLabel& label, const QColor& colour) {
    QPalette palette = label.palette();
    palette.setColor(QPalette::WindowText, colour);
    label.setPalette(palette);
}

} // namespace

AlortInfoLabel::AlortInfoLabel(QWidget* parent) : QWidget(parent) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    contentView = new QWidget(this);
    outer->addWidget(contentView);
    auto* column = new QVBoxLayout(contentView);
    column->setContentsMargins(2, 6, 2, 6);
    column->setSpacing(2);
    titleLbl = new QLabel(contentView);
    valueLbl = new QLabel(contentView);
    // Title first, then value: the order of this list is the order from top to bottom.
    for (QLabel* label : {titleLbl.data(), valueLbl.data()}) {
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
    }
    // The title gets 85 percent of the inherited size, so 10 pt becomes 8.5 pt.
    QFont small = titleLbl->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    titleLbl->setFont(small);
    QFont bold = valueLbl->font();
    bold.setBold(true);
    valueLbl->setFont(bold);
}

AlortInfoWidget::AlortInfoWidget(QWidget* parent) : QWidget(parent) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    stack_ = new QWidget(this);
    stack_->setAutoFillBackground(true);
    QPalette palette = stack_->palette();
    palette.setColor(QPalette::Window, Colors::shared().alortBackgroundColor2());
    stack_->setPalette(palette);
    outer->addWidget(stack_);
    layout_ = new QHBoxLayout(stack_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
}

std::vector<AlortInfoLabel*> AlortInfoWidget::labels() const {
    std::vector<AlortInfoLabel*> out;
    for (int i = 0; i < layout_->count(); ++i) {
        if (auto* label = qobject_cast<AlortInfoLabel*>(layout_->itemAt(i)->widget())) {
            out.push_back(label);
        }
    }
    return out;
}

void AlortInfoWidget::rebuildLabels(const std::vector<std::string>& titles) {
    // takeAt hands over the layout item but leaves its widget alive under stack_, so both are
    // deleted here. Label pointers obtained earlier from labels() dangle after this.
    while (QLayoutItem* item = layout_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const std::string& title : titles) {
        auto* label = new AlortInfoLabel(stack_);
        // Accessible names come from the title key, not from its translation, so they do not
        // change with the language.
        label->titleLbl->setAccessibleName(QString::fromStdString(title + "AlertTitleLabel"));
        label->valueLbl->setAccessibleName(QString::fromStdString(title + "AlertField"));
        // Equal shares of the strip, centred.
        layout_->addWidget(label, 1, Qt::AlignVCenter);
    }
}

void AlortInfoWidget::update(const std::vector<std::string>& titles,
                             const std::optional<std::vector<Cell>>& cells) {
    if (static_cast<std::size_t>(layout_->count()) != titles.size()) {
        rebuildLabels(titles);
    }
    if (titles.empty()) {
        return;
    }
    QPalette palette = stack_->palette();
    palette.setColor(QPalette::Window, Colors::shared().alortBackgroundColor2());
    stack_->setPalette(palette);
    const QColor headerText = Colors::shared().alortHeaderText();
    for (std::size_t i = 0; i < titles.size() && i < static_cast<std::size_t>(layout_->count()); ++i) {
        auto* label = qobject_cast<AlortInfoLabel*>(layout_->itemAt(static_cast<int>(i))->widget());
        if (!label) {
            continue;
        }
        label->titleLbl->setText(QString::fromStdString(localized(titles[i])));
        // A null cell covers both no values at all and too few of them: with five titles and three
        // cells, the last two labels show the localized "nothing".
        const Cell* cell = cells && i < cells->size() ? &(*cells)[i] : nullptr;
        const bool hasText = cell && *cell && !(*cell)->value.empty();
        label->valueLbl->setText(QString::fromStdString(hasText ? (*cell)->value : localized("nothing")));
        // A cell's own colour counts only when it has text, and then tints title and value alike.
        const QColor colour = hasText && (*cell)->color ? *(*cell)->color : headerText;
        paintText(*label->titleLbl, colour);
        paintText(*label->valueLbl, colour);
    }
}

} // namespace quantelo
