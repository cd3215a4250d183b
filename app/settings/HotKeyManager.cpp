#include "settings/HotKeyManager.h"

namespace quantelo {

void HotKeyManager::lastResponderChanged(QWidget* previous) { (void)previous; }

} // namespace quantelo
