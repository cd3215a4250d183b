#include "workspace/panel/FSViewController.h"

namespace quantelo {

void FSViewController::present(WindowClosure onStart) { onStart_ = std::move(onStart); }

} // namespace quantelo
