#include "settings/HotKeyManager.h"

namespace quantelo {

HotKeyManager& HotKeyManager::shared() {
    static HotKeyManager manager;
    return manager;
}

void HotKeyManager::lastResponderChanged(QWidget* previous) { (void)previous; }

} // namespace quantelo
