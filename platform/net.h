#pragma once
// Whether the machine is on a network: a network interface other than the loopback is up, running
// and has an address. It says nothing of whether a particular host can be reached.
namespace platform {

bool IsNetworkAlive();

// Replaces the answer (tests give a fixed one); null restores the system's.
void SetNetworkProbeForTests(bool (*probe)());

} // namespace platform
