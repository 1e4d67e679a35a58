// The screens of the program, one line each, added as each screen is written.
#include "app/core/ScreenSlots.h"

void InstallProgramScreens() {
    [[maybe_unused]] ScreenMakers& makers = Screens();
}
