/*
 * Checks which addresses the opener accepts, and starts a real shell script in its place to see
 * exactly what arrives. The opener name is a process-wide setting, so each test that changes it
 * puts null back before ending.
 */
#include "platform/open_url.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

TEST(OpenUrl, OnlyPlainWebAddressesAreOpened) {
    const struct {
        const char* address;
        bool openable;
    } cases[] = {
        {"https://scores.example/Scorehall/index.asp", true},
        {"HTTP://host/", true},
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-h", false},
        {"https://host/\nsecond line", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::IsOpenableUrl(c.address), c.openable) << c.address;
}

TEST(OpenUrl, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    testing_support::TempDir dir;
    const auto opener =
        dir.Write("opener.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/got.txt\"\n");
    // The script is started directly as a program, so it needs the execute permission.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    const std::string marker = (dir / "pwned").string();
    const std::string address = "https://host/a?b=1;touch " + marker + "&c=$(touch " + marker + ")";
    platform::SetUrlOpenerForTests(opener.c_str());
    ASSERT_TRUE(platform::OpenUrl(address));
    platform::SetUrlOpenerForTests(nullptr);
    // OpenUrl returns without waiting for the opener, so the result is polled for, up to 200 times
    // 10 ms, about two seconds.
    for (int i = 0; i < 200 && !std::filesystem::exists(dir / "got.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The shell creates got.txt before printf fills it, so its existence alone does not mean the
    // text is there.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(dir.Read("got.txt"), "1|" + address);
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(OpenUrl, AMissingOpenerIsReportedAndRefusedAddressesStartNothing) {
    platform::SetUrlOpenerForTests("/nonexistent/opener");
    EXPECT_FALSE(platform::OpenUrl("https://host/"));
    platform::SetUrlOpenerForTests(nullptr);
    EXPECT_FALSE(platform::OpenUrl("ftp://host/"));
}

} // namespace
