/*
 * Holds the one set of screen makers, created on first use.
 */
#include "app/core/ScreenSlots.h"

ScreenMakers& Screens() {
    static ScreenMakers makers;
    return makers;
}
