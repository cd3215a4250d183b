#pragma once

namespace quantelo {

// Told each time the products page has rebuilt its cards, with the number of
// products it shows. Main thread.
class ProductCollectionBlockViewControllerDelegate {
public:
    virtual ~ProductCollectionBlockViewControllerDelegate() = default;
    virtual void productsCountChanged(int count) = 0;
};

} // namespace quantelo
