/*
 * Lets any number of swatch buttons share one colour dialog, with at most one button following it
 * at a time. The dialog, the active well and the follow connection live in one function-local
 * state. Activating a well takes the dialog from the previous one, and each colour chosen then
 * runs through setColor, which repaints the swatch and emits colorChanged.
 */
#include "properties/editors/KXColorWell.h"

#include "theme/SwatchColor.h"

#include <QColorDialog>
#include <QLabel>
#include <QPointer>

namespace quantelo {

namespace {

struct ColorPanelState {
    QPointer<QColorDialog> panel;
    QPointer<KXColorWell> activeWell;
    QMetaObject::Connection follow;
};

ColorPanelState& colorPanelState() {
    static ColorPanelState state;
    return state;
}

} // namespace

KXColorWell::KXColorWell(QWidget* parent) : QPushButton(parent) {
    setFlat(true);
    setAutoFillBackground(true);
    connect(this, &QPushButton::clicked, this, [this] { activate(); });
}

KXColorWell::~KXColorWell() {
    if (isActive()) {
        deactivate();
    }
}

void KXColorWell::setColor(const QColor& color) {
    // An equal colour stops here, so no second colorChanged is emitted.
    if (color == color_) {
        return;
    }
    color_ = color;
    QPalette palette = this->palette();
    palette.setColor(QPalette::Button, color);
    palette.setColor(QPalette::Window, color);
    setPalette(palette);
    if (auto* caption = findChild<QLabel*>()) {
        // A style sheet, so that a window re-themed later keeps the caption
        // readable on its swatch.
        caption->setStyleSheet(QString("color: %1").arg(swatchColor(color).name(QColor::HexArgb)));
    }
    update();
    Q_EMIT colorChanged(color_);
}

QColorDialog& KXColorWell::colorPanel() {
    ColorPanelState& state = colorPanelState();
    if (state.panel.isNull()) {
        state.panel = new QColorDialog;
        state.panel->setAttribute(Qt::WA_DeleteOnClose, false);
        state.panel->setOption(QColorDialog::DontUseNativeDialog, true);
    }
    return *state.panel;
}

bool KXColorWell::isActive() const { return colorPanelState().activeWell == this; }

void KXColorWell::activate() {
    ColorPanelState& state = colorPanelState();
    QColorDialog& panel = colorPanel();
    panel.setOption(QColorDialog::ShowAlphaChannel, true);
    if (state.activeWell && state.activeWell != this) {
        state.activeWell->deactivate();
    }
    QObject::disconnect(state.follow);
    state.activeWell = this;
    // The panel takes this well's colour before the follow connection exists, and after the old
    // one is cut, so loading it writes to no well.
    panel.setCurrentColor(color_);
    state.follow = connect(&panel, &QColorDialog::currentColorChanged, this, [this](const QColor& chosen) {
        if (chosen.isValid()) {
            setColor(chosen);
        }
    });
    panel.show();
    panel.raise();
}

void KXColorWell::deactivate() {
    ColorPanelState& state = colorPanelState();
    // A well that is not active must not cut the connection of the one that is.
    if (state.activeWell != this) {
        return;
    }
    QObject::disconnect(state.follow);
    state.activeWell = nullptr;
}

} // namespace quantelo
