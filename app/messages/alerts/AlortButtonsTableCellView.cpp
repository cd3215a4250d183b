/*
 * Lays out the three buttons of an alert row and turns their clicks into delegate calls that carry
 * the row last given to configure. The constructor connects each button to its action method;
 * configure stores the row and switches the first button between play and stop. Which of the two
 * was meant is not passed on: both arrive as didPressPlay, and the receiver has to read the
 * alert's status.
 */
#include "messages/alerts/AlortButtonsTableCellView.h"

#include "controls/buttons/ButtonHovered.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"

#include <QHBoxLayout>

namespace quantelo {

AlortButtonsTableCellView::AlortButtonsTableCellView(QWidget* parent)
    : QWidget(parent), playImage(namedImage(QStringLiteral("icAlortPlay"))),
      stopImage(namedImage(QStringLiteral("icAlortStop"))),
      editImage(namedImage(QStringLiteral("icAlortEdit"))),
      closeImage(namedImage(QStringLiteral("closePlate"))) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(4);
    // The leading stretch takes the spare width and keeps the buttons at the right edge.
    row->addStretch(1);
    playBtn = new ButtonHovered(this);
    editBtn = new ButtonHovered(this);
    closeBtn = new ButtonHovered(this);
    const std::pair<ButtonHovered*, const QImage*> buttons[] = {
        {playBtn, &playImage}, {editBtn, &editImage}, {closeBtn, &closeImage}};
    for (const auto& [button, image] : buttons) {
        button->buttonStyle = ButtonHoveredStyle::onlyImage;
        // Both states share one image, so hovering shows only in the background colour.
        button->baseImage = *image;
        button->hoveredImage = *image;
        button->cornerRadius = 2.0;
        button->setFixedSize(18, 16);
        row->addWidget(button);
    }
    playBtn->setAccessibleName(QStringLiteral("play_btn"));
    editBtn->setAccessibleName(QStringLiteral("edit_btn"));
    closeBtn->setAccessibleName(QStringLiteral("close_btn"));
    connect(playBtn, &QAbstractButton::clicked, this, [this] { playAction(); });
    connect(editBtn, &QAbstractButton::clicked, this, [this] { editAction(); });
    connect(closeBtn, &QAbstractButton::clicked, this, [this] { closeAction(); });
    // Runs last because it goes through the button pointers set above.
    applyColors();
}

void AlortButtonsTableCellView::applyColors() {
    const Colors& colors = Colors::shared();
    for (ButtonHovered* button : {playBtn, editBtn, closeBtn}) {
        button->backgroundColor = colors.alortBackgroundColor3();
        button->backgroundColorHovered = colors.alortHoveredColor3();
        button->update();
    }
}

void AlortButtonsTableCellView::configure(const AlortsRowItem& row) {
    // A row without an alert changes nothing: images and stored row stay as they were.
    if (!row.alort) {
        return;
    }
    // The copy shares ownership of the alert, so it stays alive for a later press.
    alortItem_ = row;
    const bool active = row.alort->status == AlortStatus::activate;
    playBtn->baseImage = active ? stopImage : playImage;
    playBtn->hoveredImage = playBtn->baseImage;
    playBtn->setAccessibleName(active ? QStringLiteral("stop_btn") : QStringLiteral("play_btn"));
    for (ButtonHovered* button : {playBtn, editBtn, closeBtn}) {
        // A button that was hovered when the cell got its new row would otherwise keep the hover
        // look.
        button->mouseExited();
        button->update();
    }
}

void AlortButtonsTableCellView::playAction() {
    if (auto* delegate = delegate_.get(); delegate && alortItem_) {
        delegate->didPressPlay(*alortItem_);
    }
}

void AlortButtonsTableCellView::editAction() {
    if (auto* delegate = delegate_.get(); delegate && alortItem_) {
        delegate->didPressEdit(*alortItem_);
    }
}

void AlortButtonsTableCellView::closeAction() {
    if (auto* delegate = delegate_.get(); delegate && alortItem_) {
        delegate->didPressClose(*alortItem_);
    }
}

} // namespace quantelo
