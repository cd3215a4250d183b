#pragma once

#include "controls/inputs/LeftRighthButtonTextEdit.h"
#include "controls/inputs/ScrollabelTextEdit.h"
#include "lookup/suggest/IntellisenseObject.h"
#include "lookup/suggest/IntellisensePanel.h"

#include <QString>

#include <memory>
#include <vector>

class QTimer;

namespace quantelo {

// The text field with a suggestion list that the instrument and account
// pickers are built on. Typing restarts a 500 ms pause; when it ends, the
// subclass searches the text and hands its suggestions to showIntellisense,
// which hangs the pop-up under the field (at most MAX_ROW_COUNT rows, as wide
// as the field or the longest text and offsetToText). The arrows (and the
// wheel) move the pop-up's keyboard row while a list is active, else step the
// subclass's selection; Enter commits, Escape cancels. Nothing found while
// the field has the focus marks it with itemNotExistMessage (the error look
// and an info popover). What a suggestion is and what choosing one does are
// the subclasses' hooks. Main thread only.
class IntellisenseView : public LeftRighthButtonTextEdit,
                         public IntellisensePanelDelegate,
                         public ScrollabelTextEditDelegate {
    Q_OBJECT
public:
    explicit IntellisenseView(QWidget* parent = nullptr);
    ~IntellisenseView() override;

    // The pop-up: made on the first showing and kept for the life of the field.
    std::unique_ptr<IntellisensePanel> intellisencePanel;
    bool needRefreshAfterReconnect = true;
    int MAX_ROW_COUNT = 10;
    // A list was shown and not yet dismissed by the field: the arrows go to the pop-up.
    bool isIntellisenseActive = false;
    // The pending typing pause (single-shot, 500 ms); owned by the field.
    QTimer* const controlTextInputTimer;
    // The text of the field when it last changed.
    QString controlTextInputResult;
    double offsetToText = 50.0;

    // --- Hooks
    virtual double intellisenseRowHeight() const { return 40.0; }
    // Escape: hides the list.
    virtual void cancelIntellisense();
    // The arrows while no list is active: nothing here.
    virtual void selectNextItem() {}
    virtual void selectPreviousItem() {}
    // Enter: hides the list.
    virtual void commitInput();
    // A row was picked in the pop-up: closes it and ends the list.
    virtual void didSelectIntellisenseObject(IntellisensePanel& panel,
                                             const IntellisenseObjectPtr& suggestion);
    // Shows the suggestions under the field (see the class comment).
    virtual void showIntellisense(const std::vector<IntellisenseObjectPtr>& suggestions);
    // The pop-up's width for the suggestions: the field's, or the longest text
    // and offsetToText when wider.
    virtual double intellisensePanelWidth(const std::vector<IntellisenseObjectPtr>& suggestions) const;
    // The user changed the text: restarts the typing pause.
    virtual void controlTextDidChange();
    // The pause ended: an empty text clears the list and the mark, another is searched.
    void processTypedText();
    // Searches the text and calls showIntellisense: nothing here.
    virtual void search(const QString& text) { (void)text; }
    virtual QString itemNotExistMessage() const { return QStringLiteral("Item does not exist"); }

    // Clears the mark and its popover, closes the list and ends it.
    void hideIntellisense();
    // The focus has just gone to the shown pop-up, which hands it straight
    // back: the field is still being typed into.
    bool focusWentToSuggestions() const;

    void updateLayout() override;
    void applyThemeColors() override;

    // IntellisensePanelDelegate
    void intellisensePanelDidSelect(IntellisensePanel& panel,
                                    const IntellisenseObjectPtr& suggestion) override;
    // ScrollabelTextEditDelegate: the arrows (and the wheel) and Escape.
    void scrollabelTextEditUp(ScrollabelTextEdit& edit) override;
    void scrollabelTextEditDown(ScrollabelTextEdit& edit) override;
    void scrollabelTextEditEscape(ScrollabelTextEdit& edit) override;
    // Escape is the list's while it shows.
    bool scrollabelTextEditTakesEscape(const ScrollabelTextEdit& edit) const override;

private:
    bool listReachable() const;
    void clearNotFoundMark();

    bool wired_ = false;
};

} // namespace quantelo
