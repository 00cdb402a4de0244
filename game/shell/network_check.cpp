// Whether the machine is on a network, asked before a score is sent to the ranking service.
#include "game/shell/game_shell.h"
#include "platform/net.h"

int CheckNetworkAlive() {
    return platform::IsNetworkAlive() ? 1 : 0;
}
