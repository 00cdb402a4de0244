/*
 * Builds the pool on first use and returns that one thereafter.
 */
#include "engine/core/helper_pool.h"

#include "engine/core/mem_manager.h"

MemManager& HelperPool() {
    static MemManager pool("Helper");
    return pool;
}
