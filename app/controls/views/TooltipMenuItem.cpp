#include "controls/views/TooltipMenuItem.h"

#include "platform/QueueAffinity.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>

namespace quantelo {
namespace {

constexpr int kViewWidth = 200;
constexpr int kViewHeight = 22;
constexpr int kLabelInset = 14;

} // namespace

TooltipMenuItem::TooltipMenuItem(QObject* parent) : QWidgetAction(parent) {
    // Enabling or disabling through QAction's own slot lands here too.
    connect(this, &QAction::changed, this, [this] {
        if (showsView_ == isEnabled() || (showsView_ && label_ && label_->text() != text())) {
            updateView();
        }
    });
}

TooltipMenuItem::TooltipMenuItem(const QString& title, QObject* parent) : TooltipMenuItem(parent) {
    setText(title);
}

void TooltipMenuItem::setEnabled(bool enabled) {
    assertOnMainThread();
    QWidgetAction::setEnabled(enabled);
    updateView();
}

void TooltipMenuItem::setToolTip(const QString& toolTip) {
    assertOnMainThread();
    QWidgetAction::setToolTip(toolTip);
    if (QWidget* view = defaultWidget()) {
        view->setToolTip(QWidgetAction::toolTip());
    }
}

void TooltipMenuItem::updateView() {
    // Handing a view over shows the action again and hiding an action
    // disables it: the changes this makes come back here and are ignored.
    if (updating_) {
        return;
    }
    // A hidden entry is not drawn; its view follows once it is shown again.
    if (!isVisible()) {
        return;
    }
    updating_ = true;
    if (isEnabled()) {
        showsView_ = false;
        setDefaultWidget(nullptr);
        updating_ = false;
        return;
    }
    if (showsView_ && defaultWidget() != nullptr) {
        label_->setText(text());
        defaultWidget()->setToolTip(toolTip());
        updating_ = false;
        return;
    }
    showsView_ = true;
    auto* view = new QWidget;
    view->setFixedSize(kViewWidth, kViewHeight);
    view->setToolTip(toolTip());
    // A disabled widget shows no tooltip: the view stays enabled and only looks off.
    view->setAttribute(Qt::WA_AlwaysShowToolTips);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(kLabelInset, 0, kLabelInset, 0);
    label_ = new QLabel(text(), view);
    QPalette palette = label_->palette();
    palette.setColor(QPalette::WindowText,
                     QApplication::palette().color(QPalette::Disabled, QPalette::WindowText));
    label_->setPalette(palette);
    label_->setFont(QApplication::font("QMenu"));
    layout->addWidget(label_, 0, Qt::AlignVCenter);
    setDefaultWidget(view);
    updating_ = false;
}

} // namespace quantelo
