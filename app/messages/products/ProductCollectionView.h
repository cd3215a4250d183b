#pragma once

#include "controls/WeakDelegate.h"
#include "messages/products/ProductSubscribeDelegate.h"

#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;

namespace quantelo {

class ButtonHovered;
class ColoredView;
class DataCache;
class ProductView;
class ProductsCategory;

// The products of one category on the products page: a header with the
// category and its product count and a disclosure arrow that opens and closes
// the group, and below it a strip of cards that shows as many as fit in the
// group's width and pages through the rest with two arrow buttons, sliding
// in 0.3 s. The page keeps one group per category across reloads, so a group
// keeps its open state and its page. Main thread only.
class ProductCollectionView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 170;
    static constexpr int kHeaderHeight = 26;
    static constexpr double spacing = 8;
    static constexpr double productViewWidth = 116;
    static constexpr double productViewHeight = 130;
    static constexpr int pagingButtonWidth = 20;
    static constexpr int slideMilliseconds = 300;

    explicit ProductCollectionView(QWidget* parent = nullptr);
    ~ProductCollectionView() override;

    // The delegate of every card (a ProductSubscribeDelegate), held weakly.
    void setDelegate(QObject* delegate) { delegate_ = delegate; }
    // Shows the category: new cards in ascending order of product name, the
    // header count, the current page laid out again.
    void configure(const ProductsCategory& category, const std::shared_ptr<DataCache>& cache);
    // Shows or hides the cards as isOpened says.
    void updateOpenState();
    void clickHeaderAction();
    void showPreviousPage();
    void showNextPage();

    // The number of cards that fit on a page of the group's width.
    int countInPage() const;
    int pageCount() const;
    int currentPage() const { return currentPage_; }
    bool isOpened = false;
    const std::vector<ProductView*>& productViews() const { return productViews_; }
    // The cards of the page shown, left to right.
    std::vector<ProductView*> shownCards() const;
    QLabel* label() const { return label_; }
    QLabel* disclosureImage() const { return disclosureImage_; }
    ButtonHovered* leftButton() const { return leftButton_; }
    ButtonHovered* rightButton() const { return rightButton_; }
    QWidget* contentStackView() const { return contentStackView_; }
    QWidget* currentPageHolder() const { return currentPageHolder_; }
    // The image the disclosure arrow shows ("tableExplandArrowBack" open,
    // "tableExplandArrow" closed: disclosureArrow).
    QString disclosureImageName() const { return disclosureName_; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The header's ground and the disclosure glyph in the theme's colours.
    void applyHeaderColors();
    void layoutPage();
    void updatePageButtons();
    QWidget* makePage(int page);
    void placeCards(QWidget& holder, int page);
    void animatePageChange(QWidget* oldPage, QWidget* newPage, bool forward);

    ColoredView* headerView_ = nullptr;
    QLabel* label_ = nullptr;
    QLabel* disclosureImage_ = nullptr;
    QWidget* contentStackView_ = nullptr;
    QWidget* contentView_ = nullptr;
    ButtonHovered* leftButton_ = nullptr;
    ButtonHovered* rightButton_ = nullptr;
    QPointer<QWidget> currentPageHolder_;
    QPointer<QObject> delegate_;
    std::vector<ProductView*> productViews_;
    int currentPage_ = 0;
    int prevCountInPage_ = -1;
    QString disclosureName_;
};

} // namespace quantelo
