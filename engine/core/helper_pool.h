#pragma once
// The "Helper" pool shared by the engine's small containers.
class MemManager;
MemManager& HelperPool();
