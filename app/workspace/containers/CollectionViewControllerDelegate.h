#pragma once

#include <string>

namespace quantelo {

class CollectionViewController;

// Told which panel kind the user picked in the panel chooser.
class CollectionViewControllerDelegate {
public:
    virtual ~CollectionViewControllerDelegate() = default;

    virtual void didSelectPanel(CollectionViewController& picker, const std::string& className) = 0;
};

} // namespace quantelo
