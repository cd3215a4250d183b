#pragma once

#include "chart/trading/CommonTradingToolBlock.h"

#include <QLineEdit>
#include <QPointer>

namespace quantelo {

// A text block that an edit field may cover while its text is edited (the
// ticks of a protective order). Nothing starts an edit yet, so it shows its
// text; with an edit field set, the field takes the block's place and the
// block draws no text. A click on it is not handled: it reaches the tool.
class EditTextTradingToolBlock : public CommonTradingToolBlock {
public:
    // No tooltip and no tap action: the content's tooltip and tap action are
    // ignored.
    EditTextTradingToolBlock(std::weak_ptr<CommonToolView> tradingTool, Content content,
                             std::function<void(const QString&)> doneAction,
                             std::function<bool()> isEditable);

    // With an edit field: textEditWidth wide, the field over the block less
    // editTextPadding each side. Else the text with a margin each side, at
    // least minBlockWidth; zero wide without a text.
    QRectF draw(double x, double y, QPainter& painter, bool isFirst, bool isLast) override;

    // Hands the field's text, or the empty text without a field, to the done
    // action.
    void finishEditing();
    // The edit field's action.
    void donePressed() { finishEditing(); }

    const std::function<bool()> isEditable;
    // The edit field while the text is edited; the renderer removes it when
    // it rebuilds its tools.
    QPointer<QLineEdit> editView;
    const double preferedEditTextWidth = 65;
    double textEditWidth = 65;
    double editTextPadding = 4;
    const std::function<void(const QString&)> doneAction;
    const double minBlockWidth = 30;
};

} // namespace quantelo
