#include "messages/products/ProductCollectionView.h"

#include "controls/buttons/ButtonHovered.h"
#include "controls/views/ColoredView.h"
#include "controls/views/Font.h"
#include "controls/views/ImageUtils.h"
#include "messages/products/ProductView.h"
#include "platform/DisclosureArrow.h"
#include "platform/NamedImage.h"
#include "theme/Colors.h"
#include "theme/ThemeFollower.h"
#include "trading/Product.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QParallelAnimationGroup>
#include <QPixmap>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdint>
#include <unordered_map>

namespace quantelo {

namespace {

void styleGroupPagingButton(ButtonHovered& button, const QString& imageName) {
    button.buttonStyle = ButtonHoveredStyle::onlyImage;
    button.baseImage = namedImage(imageName);
    if (!button.baseImage.isNull()) {
        button.hoveredImage =
            tintedImage(button.baseImage, Colors::shared().color(ColorEntry::lightBlueColor));
    }
    button.setFixedWidth(ProductCollectionView::pagingButtonWidth);
    button.setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    button.update();
}

} // namespace

ProductCollectionView::ProductCollectionView(QWidget* parent) : QWidget(parent) {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    headerView_ = new ColoredView(this);
    headerView_->setFixedHeight(kHeaderHeight);
    headerView_->setCursor(Qt::PointingHandCursor);
    headerView_->installEventFilter(this);
    auto* header = new QHBoxLayout(headerView_);
    header->setContentsMargins(8, 0, 8, 0);
    header->setSpacing(6);
    disclosureImage_ = new QLabel(headerView_);
    disclosureImage_->setFixedSize(12, 12);
    disclosureImage_->setAlignment(Qt::AlignCenter);
    header->addWidget(disclosureImage_);
    label_ = new QLabel(headerView_);
    label_->setFont(Font::regularText());
    ThemeFollower::keepColor(*label_, QPalette::WindowText, ColorEntry::darkGrayColor3);
    header->addWidget(label_, 1);
    root->addWidget(headerView_);

    contentStackView_ = new QWidget(this);
    auto* strip = new QHBoxLayout(contentStackView_);
    strip->setContentsMargins(0, 0, 0, 0);
    strip->setSpacing(0);
    leftButton_ = new ButtonHovered(contentStackView_);
    styleGroupPagingButton(*leftButton_, QStringLiteral("leftArrow"));
    connect(leftButton_, &QAbstractButton::clicked, this, [this] { showPreviousPage(); });
    strip->addWidget(leftButton_);
    contentView_ = new QWidget(contentStackView_);
    // The page shown fills the content area as it is laid out.
    contentView_->installEventFilter(this);
    strip->addWidget(contentView_, 1);
    rightButton_ = new ButtonHovered(contentStackView_);
    styleGroupPagingButton(*rightButton_, QStringLiteral("rightArrow"));
    connect(rightButton_, &QAbstractButton::clicked, this, [this] { showNextPage(); });
    strip->addWidget(rightButton_);
    root->addWidget(contentStackView_, 1);

    currentPageHolder_ = new QWidget(contentView_);
    resize(width(), kHeight);
    applyHeaderColors();
    // The header's ground and disclosure glyph follow a switch of the theme.
    ThemeFollower::follow(*headerView_, [this] { applyHeaderColors(); });
    updateOpenState();
}

void ProductCollectionView::applyHeaderColors() {
    headerView_->setBackgroundColor(Colors::shared().color(ColorEntry::productGroupBackColor));
    if (!disclosureName_.isEmpty()) {
        updateOpenState();
    }
}

ProductCollectionView::~ProductCollectionView() = default;

int ProductCollectionView::countInPage() const {
    const double available = width() - 2.0 * pagingButtonWidth + spacing;
    return static_cast<int>(available / (spacing + productViewWidth));
}

int ProductCollectionView::pageCount() const {
    const int n = countInPage();
    if (n < 1) {
        return 0;
    }
    const int count = static_cast<int>(productViews_.size());
    return count / n + (count % n != 0 ? 1 : 0);
}

void ProductCollectionView::configure(const ProductsCategory& category,
                                      const std::shared_ptr<DataCache>& cache) {
    // A product still in the category keeps its card, shown again with the
    // product's texts, logo and state: a reload answers every click and store
    // notification, and making the cards anew was most of its time. Reloads
    // come from the main queue, never from a card's own event, so the cards of
    // products gone are deleted at once.
    std::unordered_map<std::int32_t, ProductView*> kept;
    for (ProductView* card : productViews_) {
        if (!card->product() || !kept.emplace(card->product()->productID(), card).second) {
            delete card;
        }
    }
    productViews_.clear();
    label_->setText(QString::fromStdString(category.category()) +
                    QStringLiteral(" (%1)").arg(category.products.size()));
    for (const auto& product : category.products) {
        ProductView* card = nullptr;
        if (product) {
            if (const auto found = kept.find(product->productID()); found != kept.end()) {
                card = found->second;
                kept.erase(found);
            }
        }
        if (card == nullptr) {
            card = new ProductView(this);
            card->hide();
        }
        card->configure(product, delegate_.data(), cache);
        productViews_.push_back(card);
    }
    for (const auto& [id, card] : kept) {
        delete card;
    }
    const auto nameOf = [](const ProductView* card) {
        return card->product() ? card->product()->name() : std::string();
    };
    std::stable_sort(productViews_.begin(), productViews_.end(),
                     [&nameOf](const ProductView* a, const ProductView* b) { return nameOf(a) < nameOf(b); });
    layoutPage();
}

void ProductCollectionView::updateOpenState() {
    contentStackView_->setHidden(!isOpened);
    // The terminal's one disclosure rule: down while open, right while closed.
    disclosureName_ =
        isOpened ? QStringLiteral("tableExplandArrowBack") : QStringLiteral("tableExplandArrow");
    // A glyph in the theme's grey text colour (the tables' grey read 2.8:1
    // on the light header).
    const QImage arrow = tintedImage(disclosureArrow(isOpened), Colors::shared().grayTextColor());
    disclosureImage_->setPixmap(arrow.isNull() ? QPixmap() : QPixmap::fromImage(arrow));
    setFixedHeight(isOpened ? kHeight : kHeaderHeight);
}

void ProductCollectionView::clickHeaderAction() {
    isOpened = !isOpened;
    updateOpenState();
}

void ProductCollectionView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (countInPage() != prevCountInPage_) {
        layoutPage();
    }
}

bool ProductCollectionView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == contentView_ && event->type() == QEvent::Resize && currentPageHolder_) {
        currentPageHolder_->setGeometry(contentView_->rect());
    }
    if (watched == headerView_ && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        clickHeaderAction();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ProductCollectionView::placeCards(QWidget& holder, int page) {
    const int n = countInPage();
    double x = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t index = static_cast<std::size_t>(n * page + i);
        if (index >= productViews_.size()) {
            break;
        }
        ProductView* card = productViews_[index];
        if (card->parentWidget() != &holder) {
            card->setParent(&holder);
        }
        card->setGeometry(static_cast<int>(x), 10, static_cast<int>(productViewWidth),
                          static_cast<int>(productViewHeight));
        card->show();
        x += productViewWidth + spacing;
    }
}

void ProductCollectionView::layoutPage() {
    const int n = countInPage();
    prevCountInPage_ = n;
    if (n < 1) {
        return;
    }
    const int pages = pageCount();
    if (currentPage_ >= pages) {
        currentPage_ = std::max(0, pages - 1);
    }
    if (!currentPageHolder_) {
        currentPageHolder_ = new QWidget(contentView_);
    }
    // The cards of the page stay where they are; the others leave it.
    const std::size_t first = static_cast<std::size_t>(n * currentPage_);
    const std::size_t last = std::min(productViews_.size(), first + static_cast<std::size_t>(n));
    const auto onPage = [&](const ProductView* card) {
        const auto end = productViews_.begin() + static_cast<std::ptrdiff_t>(last);
        return std::find(productViews_.begin() + static_cast<std::ptrdiff_t>(first), end, card) != end;
    };
    for (QObject* child : currentPageHolder_->children()) {
        if (auto* card = qobject_cast<ProductView*>(child); card != nullptr && !onPage(card)) {
            card->hide();
            card->setParent(this);
        }
    }
    currentPageHolder_->setGeometry(contentView_->rect());
    placeCards(*currentPageHolder_, currentPage_);
    currentPageHolder_->show();
    updatePageButtons();
}

void ProductCollectionView::updatePageButtons() {
    if (countInPage() < 1) {
        return;
    }
    // The buttons keep their places in the strip; a hidden one is only not drawn.
    const auto keepPlace = [](QWidget& button) {
        QSizePolicy policy = button.sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        button.setSizePolicy(policy);
    };
    keepPlace(*leftButton_);
    keepPlace(*rightButton_);
    leftButton_->setVisible(currentPage_ != 0);
    rightButton_->setVisible(currentPage_ < pageCount() - 1);
}

std::vector<ProductView*> ProductCollectionView::shownCards() const {
    std::vector<ProductView*> cards;
    if (!currentPageHolder_) {
        return cards;
    }
    for (ProductView* card : productViews_) {
        if (card->parentWidget() == currentPageHolder_) {
            cards.push_back(card);
        }
    }
    std::sort(cards.begin(), cards.end(),
              [](const ProductView* a, const ProductView* b) { return a->x() < b->x(); });
    return cards;
}

QWidget* ProductCollectionView::makePage(int page) {
    auto* holder = new QWidget(contentView_);
    holder->setGeometry(contentView_->rect());
    placeCards(*holder, page);
    return holder;
}

void ProductCollectionView::showPreviousPage() {
    if (countInPage() < 1 || currentPage_ <= 0) {
        return;
    }
    QWidget* old = currentPageHolder_;
    QWidget* page = makePage(currentPage_ - 1);
    animatePageChange(old, page, false);
    currentPageHolder_ = page;
    --currentPage_;
    updatePageButtons();
}

void ProductCollectionView::showNextPage() {
    if (countInPage() < 1 || currentPage_ >= pageCount() - 1) {
        return;
    }
    QWidget* old = currentPageHolder_;
    QWidget* page = makePage(currentPage_ + 1);
    animatePageChange(old, page, true);
    currentPageHolder_ = page;
    ++currentPage_;
    updatePageButtons();
}

void ProductCollectionView::animatePageChange(QWidget* oldPage, QWidget* newPage, bool forward) {
    const int width = contentView_->width();
    const QPoint origin(0, 0);
    const QPoint outside(forward ? -width : width, 0);
    const QPoint entering(forward ? width : -width, 0);
    newPage->move(entering);
    newPage->show();
    auto* group = new QParallelAnimationGroup(this);
    auto* in = new QPropertyAnimation(newPage, "pos", group);
    in->setDuration(slideMilliseconds);
    in->setStartValue(entering);
    in->setEndValue(origin);
    group->addAnimation(in);
    if (oldPage != nullptr) {
        auto* out = new QPropertyAnimation(oldPage, "pos", group);
        out->setDuration(slideMilliseconds);
        out->setStartValue(origin);
        out->setEndValue(outside);
        group->addAnimation(out);
        // The page left gives its cards back to the group before it goes.
        connect(group, &QAbstractAnimation::finished, this, [this, left = QPointer<QWidget>(oldPage)] {
            if (!left) {
                return;
            }
            for (QObject* child : left->children()) {
                if (auto* card = qobject_cast<ProductView*>(child)) {
                    card->hide();
                    card->setParent(this);
                }
            }
            left->deleteLater();
        });
    }
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

} // namespace quantelo
