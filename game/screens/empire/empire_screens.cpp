#include "game/screens/empire/empire_screens.h"

void InstallEmpireScreens() {
    // Each empire screen adds its own install call here.
}
