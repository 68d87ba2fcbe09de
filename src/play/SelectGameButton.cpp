/*
 * The first call disables the button and signals; later calls change nothing.
 */
#include "play/SelectGameButton.h"

void SelectGameButton::disable_button() {
    if (m_disabled)
        return;
    m_disabled = true;
    emit disabled_changed();
}
