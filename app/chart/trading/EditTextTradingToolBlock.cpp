/*
 * Draws a block either as a background under a line edit or as its own text, depending on whether
 * editView is set. Each path ends in fillBackground, so the rectangle used for hover is renewed in
 * both.
 */
#include "chart/trading/EditTextTradingToolBlock.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace quantelo {

namespace {

// Works on its own copy, so the caller's content keeps its closures. The tap action is replaced by
// one answering false, not left empty.
CommonTradingToolBlock::Content withoutTapOrTooltip(CommonTradingToolBlock::Content content) {
    content.tooltip = nullptr;
    content.tapAction = [] { return false; };
    return content;
}

} // namespace

EditTextTradingToolBlock::EditTextTradingToolBlock(std::weak_ptr<CommonToolView> tradingTool, Content content,
                                                   std::function<void(const QString&)> doneAction,
                                                   std::function<bool()> isEditable)
    : CommonTradingToolBlock(std::move(tradingTool), withoutTapOrTooltip(std::move(content))),
      isEditable(std::move(isEditable)), doneAction(std::move(doneAction)) {}

QRectF EditTextTradingToolBlock::draw(double x, double y, QPainter& painter, bool isFirst, bool isLast) {
    updateAttributedText();
    // QPointer turns null when the field is deleted elsewhere, so the next draw returns to the
    // text by itself.
    if (editView) {
        const QRectF block = fillBackground(painter, x, y, textEditWidth, isFirst, isLast);
        editView->setGeometry(block.adjusted(editTextPadding, 0, -editTextPadding, 0).toRect());
        return block;
    }
    const std::shared_ptr<const TradingToolText> text = attributedText();
    if (!text) {
        return fillBackground(painter, x, y, 0, isFirst, isLast);
    }
    const QSizeF size = text->size();
    // A text 10 wide with margins of 5 would need 20 and is widened to 30; one 40 wide would take
    // 50.
    const double width = std::max(minBlockWidth, size.width() + 2 * leftRightTextPadding);
    const QRectF block = fillBackground(painter, x, y, width, isFirst, isLast);
    text->draw(painter, QRectF(x, y - size.height() / 2, width, size.height()));
    return block;
}

void EditTextTradingToolBlock::finishEditing() {
    if (doneAction) {
        doneAction(editView ? editView->text() : QString());
    }
}

} // namespace quantelo
