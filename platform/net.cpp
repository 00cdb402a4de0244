#include "platform/net.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <atomic>

namespace platform {

namespace {

std::atomic<bool (*)()> g_probe{nullptr};

bool InterfaceAlive() {
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
        return false;
    bool alive = false;
    for (const ifaddrs* i = interfaces; i && !alive; i = i->ifa_next) {
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK))
            continue;
        const int family = i->ifa_addr->sa_family;
        alive = (family == AF_INET || family == AF_INET6) && (i->ifa_flags & IFF_UP) && (i->ifa_flags & IFF_RUNNING);
    }
    freeifaddrs(interfaces);
    return alive;
}

} // namespace

bool IsNetworkAlive() {
    if (bool (*probe)() = g_probe.load())
        return probe();
    return InterfaceAlive();
}

void SetNetworkProbeForTests(bool (*probe)()) {
    g_probe = probe;
}

} // namespace platform
