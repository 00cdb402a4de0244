#include "platform/net.h"

#include <gtest/gtest.h>

namespace {

TEST(Net, TheSystemIsAskedUnlessATestGivesTheAnswer) {
    // The system's answer depends on the machine; asking twice gives the same answer.
    const bool system = platform::IsNetworkAlive();
    EXPECT_EQ(platform::IsNetworkAlive(), system);
    platform::SetNetworkProbeForTests([] { return true; });
    EXPECT_TRUE(platform::IsNetworkAlive());
    platform::SetNetworkProbeForTests([] { return false; });
    EXPECT_FALSE(platform::IsNetworkAlive());
    platform::SetNetworkProbeForTests(nullptr);
    EXPECT_EQ(platform::IsNetworkAlive(), system);
}

} // namespace
