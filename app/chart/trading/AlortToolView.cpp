/*
 * Draws an alert as a line on the chart with a drag handle, a bell, an edit and a close button,
 * and turns clicks on them into calls of the chart's trading delegate. make() creates the view and
 * then its blocks, whose callbacks ask the view for colours, images and visibility whenever they
 * are called, so a change of hover, selection or modifying state needs no rebuilding. The delegate
 * is reached through the renderer, which the view has to lock first; without it, edits and
 * removals do nothing. A moved line does not change the view's own model: modifiedAlort() returns
 * the changed alert as a separate value.
 */
#include "chart/trading/AlortToolView.h"

#include "accounts/Account.h"
#include "chart/trading/ButtonTradingToolBlock.h"
#include "chart/trading/DragTradingToolBlock.h"
#include "chart/trading/TradingToolMetrics.h"
#include "chart/trading/TradingToolsRenderer.h"
#include "controls/views/ImageUtils.h"
#include "foundation/numbers/NumberFormatting.h"
#include "instruments/SymbolInfo.h"
#include "platform/NamedImage.h"
#include "services/AlortUtils.h"
#include "theme/Colors.h"
#include "trading/operations/ChartTradingDelegate.h"

#include <utility>

namespace quantelo {

namespace {

const QImage& alortImage(int which) {
    // The three images are loaded at the first call and shared by all views; any index other than
    // 0 and 1 gives the close image.
    static const QImage bell = namedImage(QStringLiteral("al_icBell"));
    static const QImage pen = namedImage(QStringLiteral("al_icPen"));
    static const QImage close = namedImage(QStringLiteral("close-trading"));
    return which == 0 ? bell : which == 1 ? pen : close;
}

} // namespace

std::shared_ptr<AlortToolView> AlortToolView::make(std::optional<AlortModel> alort,
                                                   std::weak_ptr<TradingToolsRenderer> renderer) {
    auto view = std::make_shared<AlortToolView>(std::move(alort), std::move(renderer));
    // Has to follow make_shared: buildBlocks calls shared_from_this, which throws while no shared
    // pointer owns the view, as in the constructor.
    view->buildBlocks();
    return view;
}

AlortToolView::AlortToolView(std::optional<AlortModel> alort, std::weak_ptr<TradingToolsRenderer> renderer)
    : CommonToolView(std::move(renderer)), mainTextColor(Colors::shared().chart_TradingMainTextColor()),
      alortModel(std::move(alort)) {}

AlortToolView::~AlortToolView() = default;

void AlortToolView::buildBlocks() {
    // The view holds its blocks and the blocks hold these callbacks, so a strong pointer here
    // would form a cycle and the view would never be freed. Each callback locks the pointer and
    // falls back to a plain value once the view is gone.
    const std::weak_ptr<AlortToolView> weak = std::static_pointer_cast<AlortToolView>(shared_from_this());
    const auto content = [weak]() {
        const auto view = weak.lock();
        if (!view) {
            return QColor(Qt::white);
        }
        return view->isModifying ? Colors::shared().chart_TradingIndefinitelyTextColor()
                                 : QColor(Qt::transparent);
    };
    const auto buttonBackground = [weak](bool hovered) {
        const auto view = weak.lock();
        return view ? view->blockBackground(hovered, false) : QColor(Qt::white);
    };
    // Shared by the edit and close buttons, which appear only on a selected or hovered line.
    const auto shownWhenSelectedOrHovered = [weak]() {
        const auto view = weak.lock();
        return view && (view->isActive() || view->isHovered);
    };

    CommonTradingToolBlock::Content drag;
    // Ignores the block's own hover flag: the handle and the bell take the colour of the whole
    // line, while the two buttons react to the pointer on their own.
    drag.background = [weak](bool) {
        const auto view = weak.lock();
        return view ? view->lineBackground() : QColor(Qt::white);
    };
    drag.contentColor = [weak]() {
        const auto view = weak.lock();
        return view ? view->dividerColor() : QColor(Qt::white);
    };
    drag.isVisible = [weak]() { return !weak.expired(); };
    toolBlocks.push_back(
        std::make_shared<DragTradingToolBlock>(weak, drag, TradingToolMetrics::dragHandleWidth, nullptr));

    CommonTradingToolBlock::Content bell;
    bell.background = drag.background;
    bell.contentColor = content;
    bell.tooltip = [weak]() -> std::optional<QString> {
        const auto view = weak.lock();
        if (!view || !view->alortModel) {
            return std::nullopt;
        }
        // Read from the model at each call, so the tip shows the message the alert has at that
        // moment.
        return QString::fromStdString(view->alortModel->message);
    };
    bell.isVisible = [weak]() { return !weak.expired(); };
    bellToolBlock = std::make_shared<ButtonTradingToolBlock>(
        weak, bell, TradingToolMetrics::minButtonWidth, [weak]() -> std::optional<QImage> {
            const auto view = weak.lock();
            return view ? std::optional<QImage>(view->bellImg()) : std::nullopt;
        });
    toolBlocks.push_back(bellToolBlock);

    CommonTradingToolBlock::Content editing;
    editing.background = buttonBackground;
    editing.contentColor = content;
    editing.isVisible = shownWhenSelectedOrHovered;
    editing.tapAction = [weak]() {
        // The locked pointer keeps the view alive until the call returns, even if the renderer
        // drops the view meanwhile.
        if (const auto view = weak.lock()) {
            view->edit();
        }
        // Not handled: the click also flips the line's selection.
        return false;
    };
    editToolBlock = std::make_shared<ButtonTradingToolBlock>(
        weak, editing, TradingToolMetrics::minButtonWidth, [weak]() -> std::optional<QImage> {
            const auto view = weak.lock();
            return view ? std::optional<QImage>(view->editImg()) : std::nullopt;
        });
    toolBlocks.push_back(editToolBlock);

    CommonTradingToolBlock::Content removing;
    removing.background = buttonBackground;
    removing.contentColor = content;
    removing.isVisible = [weak, shownWhenSelectedOrHovered]() {
        const auto view = weak.lock();
        // While the line is being modified the alert cannot be removed from here, though the edit
        // button stays.
        return view && shownWhenSelectedOrHovered() && !view->isModifying;
    };
    removing.tapAction = [weak]() {
        if (const auto view = weak.lock()) {
            view->remove();
        }
        // Handled, unlike the edit button's click, so the line's selection is left as it is.
        return true;
    };
    closeToolBlock = std::make_shared<ButtonTradingToolBlock>(
        weak, removing, TradingToolMetrics::minButtonWidth, [weak]() -> std::optional<QImage> {
            const auto view = weak.lock();
            return view ? std::optional<QImage>(view->closeImg()) : std::nullopt;
        });
    toolBlocks.push_back(closeToolBlock);
}

// Tinted at the first call and kept, as are the other two images; later calls return the kept
// image without looking at mainTextColor again. The reference is valid only as long as the view.
const QImage& AlortToolView::bellImg() const {
    if (!bellImg_) {
        bellImg_ = tintedImage(alortImage(0), mainTextColor);
    }
    return *bellImg_;
}

const QImage& AlortToolView::editImg() const {
    if (!editImg_) {
        editImg_ = tintedImage(alortImage(1), mainTextColor);
    }
    return *editImg_;
}

const QImage& AlortToolView::closeImg() const {
    if (!closeImg_) {
        closeImg_ = tintedImage(alortImage(2), mainTextColor);
    }
    return *closeImg_;
}

QColor AlortToolView::importanceColor() const {
    if (!alortModel) {
        return QColor(Qt::black);
    }
    const Colors& colors = Colors::shared();
    switch (alortModel->importance) {
    case AlortImportance::low: return colors.chart_AlortImportanceLowBkg();
    case AlortImportance::high: return colors.chart_AlortImportanceHighBkg();
    // Medium shares this branch with any other value, so an unexpected importance still gets a
    // colour.
    default: return colors.chart_AlortImportanceMediumBkg();
    }
}

QColor AlortToolView::lineBackground() const {
    if (isModifying) {
        // A line being modified drops its importance colour; only the hover state tells its two
        // colours apart.
        return isHovered ? hoveredIndefinedBkg : noHoveredIndefinedBkg;
    }
    QColor color = importanceColor();
    if (!isHovered) {
        // At rest the line lets the chart show through a little; hovering restores the theme's own
        // opacity.
        color.setAlphaF(0.7F);
    }
    return color;
}

// Uses the same colour as the blocks, so the line follows hovering and modifying together with
// them.
Pen AlortToolView::pen() const { return Pen::make(lineBackground(), 1, DashStyle::solid); }

// The level stored in the model, not the place a drag has reached; modifiedAlort takes that from
// roundedPrice.
std::optional<double> AlortToolView::price() const {
    return alortModel ? std::optional<double>(alortModel->value.doubleValue()) : std::nullopt;
}

QColor AlortToolView::textColor() const {
    return alortModel && alortModel->importance == AlortImportance::high ? QColor(Qt::white)
                                                                         : QColor(Qt::black);
}

QColor AlortToolView::dividerColor() const {
    const Colors& colors = Colors::shared();
    if (isModifying) {
        return colors.chart_TradingIndefinitelyDividerColor();
    }
    if (alortModel && alortModel->importance == AlortImportance::low) {
        return colors.chart_AlortImportanceLowDivider();
    }
    if (alortModel && alortModel->importance == AlortImportance::medium) {
        return colors.chart_AlortImportanceMediumDivider();
    }
    // Reached for high importance and also without a model.
    return colors.chart_AlortImportanceHighDivider();
}

QColor AlortToolView::blockBackground(bool isBlockHovered, bool isPressed) const {
    QColor color = lineBackground();
    if (isPressed && isModifying) {
        color = hoveredIndefinedSelectedBkg;
    }
    if (isBlockHovered) {
        // Sets the opacity and does not multiply it: a hovered button has 0.8 whether the line's
        // colour came with 0.7 or fully opaque. Done last, so it applies to the pressed colour as
        // well.
        color.setAlphaF(0.8F);
    }
    return color;
}

void AlortToolView::edit() {
    // Held as a shared pointer to the end of the method, so the renderer that supplied the raw
    // delegate pointer outlives the call.
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    ChartTradingDelegate* delegate = owner ? owner->tradingDelegate() : nullptr;
    if (alortModel && delegate != nullptr) {
        delegate->editAlort(AlortModel::initWithAlort(*alortModel));
    }
}

void AlortToolView::remove() {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    ChartTradingDelegate* delegate = owner ? owner->tradingDelegate() : nullptr;
    if (alortModel && delegate != nullptr) {
        // The delegate gets an alert made from the model, not the view's own; the view changes
        // nothing itself and leaves the outcome to the delegate.
        delegate->removeAlort(AlortModel::initWithAlort(*alortModel));
    }
}

// The alert as it would be after the line's move, or nothing when the model, the instrument or the
// account is missing. The steps build on each other: the value decides the condition, and the
// message describes both.
std::optional<AlortModel> AlortToolView::modifiedAlort() const {
    const std::shared_ptr<TradingToolsRenderer> owner = lockedRenderer();
    const std::shared_ptr<const SymbolInfo> symbol = owner ? owner->symbol() : nullptr;
    const std::shared_ptr<const Account> account = owner ? owner->account() : nullptr;
    if (!alortModel || !symbol || !account) {
        return std::nullopt;
    }
    AlortModel copy = AlortModel::initWithAlort(*alortModel);
    // Without a rounded price the copy keeps the value of the model.
    if (const std::optional<double> rounded = roundedPrice()) {
        copy.value = roundedDecimal(*rounded);
    }
    if (const std::optional<Decimal> market =
            AlortUtils::currentValue(copy.type, *symbol, account->accountID)) {
        // The condition follows the side of the market the line now lies on. With the market at
        // 100, a line at 105 waits for equalOrMore and one at 95 for equalOrLess; a line exactly
        // at 100 gets equalOrLess. With no market value the old condition stays.
        copy.condition = *market < copy.value ? AlortCondition::equalOrMore : AlortCondition::equalOrLess;
    }
    if (copy.symbol()) {
        // Comes last because the text is made from the copy; made earlier, it would describe the
        // old value and condition. An alert without a symbol keeps its old message.
        copy.message = AlortUtils::alortDescription(copy, *copy.symbol(), account.get());
    }
    return copy;
}

} // namespace quantelo
