#pragma once

#include "controls/WeakDelegate.h"
#include "messages/products/DocumentsBookViewControllerDelegate.h"
#include "workspace/PanelContext.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

class QLabel;

namespace quantelo {

class ColoredView;
class IHtmlView;
class QLButton;
class SpinningProgressIndicator;
class StrangeProgress;
struct DocumentGroup;

// The signing of a product's documents before its subscription: one document
// at a time in a page view, a header with its name and the steps, Back and
// Next (Done on the last). A script in each page allows Next only while every
// field of its form is complete and hands the filled-in page back; Done gives
// the delegate every document with its page and the product's id, and
// closes. The close box ends the dialog without telling the delegate.
// Password fields never reach the captured pages. Main thread only.
class ProductDocumentsViewController : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* registryName = "ProductDocumentsViewController";
    // The form-watching script of every page; it posts the page's body as
    // filled in, or "incorrect" while a field is missing.
    static const QString& jsClickListener();
    // The page shown when a document cannot be loaded.
    static const QString& errorPage();

    // `makeWebView` overrides the context's scripted page view (none of
    // either: a text view, which runs no scripts).
    explicit ProductDocumentsViewController(const PanelContext& context, QWidget* parent = nullptr,
                                            std::function<IHtmlView*(QWidget* parent)> makeWebView = {});
    ~ProductDocumentsViewController() override;

    // `delegate` must implement DocumentsBookViewControllerDelegate; held
    // weakly.
    void setDelegate(QObject* delegate) { delegate_.reset(delegate); }
    // The product's id and copies of the answer's documents, in order (none
    // without an answer); the first document is shown.
    void setupDocuments(const ProductDocumentResponseMessage* response, std::int32_t productID);
    // Shows the dialog as a modal window over `presenting` (the main window),
    // made the key window on the main queue's next turn.
    void showDocuments(QWidget* presenting);

    void leftButtonAction();
    void rightButtonAcrion();
    // A message of the page's script (the handler "clickListener").
    void didReceiveScriptMessage(const QVariant& body);

    std::int32_t productID() const { return productID_; }
    const std::vector<DocumentGroup>& items() const { return items_; }
    int currentDocumentIndex() const { return currentDocumentIndex_; }
    QLabel* titleLbl() const { return titleLbl_; }
    StrangeProgress* strangeProgress() const { return strangeProgress_; }
    QLButton* leftButton() const { return leftButton_; }
    QLButton* rightButton() const { return rightButton_; }
    SpinningProgressIndicator* activityIndicator() const { return activityIndicator_; }
    IHtmlView* webView() const { return webView_; }
    // The title the dialog's window shows ("Sign documents 2/3").
    QString windowTitleText() const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void centreActivityIndicator();
    void updateButtons();
    void updateProgress();
    void updateTitleLabel();
    void loadCurrentDocument();
    void updateWindowTitle();
    void nextDocument();
    void showDocument(int index);
    void loadFinished(bool ok);

    PanelContext context_;
    QLabel* titleLbl_ = nullptr;
    StrangeProgress* strangeProgress_ = nullptr;
    ColoredView* headerView_ = nullptr;
    ColoredView* footerView_ = nullptr;
    ColoredView* contentView_ = nullptr;
    QLButton* leftButton_ = nullptr;
    QLButton* rightButton_ = nullptr;
    SpinningProgressIndicator* activityIndicator_ = nullptr;
    IHtmlView* webView_ = nullptr;
    WeakDelegate<DocumentsBookViewControllerDelegate> delegate_;
    std::int32_t productID_ = -1;
    std::vector<DocumentGroup> items_;
    int currentDocumentIndex_ = 0;
    // Each load's mark, carried by the page's messages: a message of a page
    // already left is not the current document's.
    int pageMark_ = 0;
    bool showingErrorPage_ = false;
    bool signed_ = false;
};

} // namespace quantelo
