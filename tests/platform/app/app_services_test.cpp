/*
 * Checks how web addresses are opened and how the quit and background notices travel, on a service
 * built afresh in each test over the fixture's captured log. Where an opener is wanted, a recorder
 * takes the browser's place, so a test can compare the result, the log and the addresses that got
 * through. Quitting has two steps: a request sets a flag, and a later send tells the subscribers,
 * once however often it is repeated. The background notice goes out on every send.
 */
#include "platform/app/app_services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meadow {
namespace {

class AppServicesTest : public ::testing::Test {
protected:
    // The opener holds a pointer to the fixture and must not outlive it. The result is the answer
    // it pretends the browser gave.
    UrlOpener Recorder(bool result) {
        return [this, result](const std::string& address) {
            opened_.push_back(address);
            return result;
        };
    }

    CapturedLog captured_;
    std::vector<std::string> opened_;
};

TEST_F(AppServicesTest, RefusedAddressNeverReachesTheOpener) {
    // The opener would answer true, so the false below can come only from the refusal.
    AppServices services(captured_.log(), 1, Recorder(true));
    EXPECT_FALSE(services.OpenWebAddress("javascript:alert(1)"));
    EXPECT_TRUE(opened_.empty());
    EXPECT_TRUE(captured_.Contains("warning: refused to open web address 'javascript:alert(1)'"));
}

TEST_F(AppServicesTest, RefusedAddressCannotForgeLogLines) {
    AppServices services(captured_.log(), 1, Recorder(true));
    EXPECT_FALSE(services.OpenWebAddress("file:///x\nerror: fake"));
    ASSERT_EQ(captured_.lines().size(), 1u);
    // The line break is logged as the four characters \x0a, which keeps the forged "error:" inside
    // the quoted address.
    EXPECT_TRUE(captured_.Contains("'file:///x\\x0aerror: fake'"));
}

TEST_F(AppServicesTest, SafeAddressGoesToTheOpenerWhoseAnswerIsReturned) {
    AppServices services(captured_.log(), 1, Recorder(false));
    EXPECT_FALSE(services.OpenWebAddress("https://example.org/app"));
    EXPECT_EQ(opened_, std::vector<std::string>{"https://example.org/app"});
    EXPECT_TRUE(captured_.Contains("info: opening web address 'https://example.org/app'"));

    AppServices working(captured_.log(), 1, Recorder(true));
    EXPECT_TRUE(working.OpenWebAddress("https://example.org/app"));
}

TEST_F(AppServicesTest, WithoutAnOpenerNoBrowserIsAvailable) {
    AppServices services(captured_.log(), 1);
    EXPECT_FALSE(services.OpenWebAddress("https://example.org"));
    EXPECT_TRUE(captured_.Contains("no browser is available"));
}

TEST_F(AppServicesTest, QuitNoticeReachesCurrentListenersOnce) {
    AppServices services(captured_.log(), 1);
    int kept = 0;
    int dropped = 0;
    Subscription keptToken = services.quit_notice().Subscribe([&] { ++kept; });
    Subscription droppedToken = services.quit_notice().Subscribe([&] { ++dropped; });
    // Dropped before anything is sent, so its count must stay 0.
    droppedToken.Reset();

    EXPECT_FALSE(services.quit_requested());
    services.RequestQuit();
    services.RequestQuit();
    EXPECT_TRUE(services.quit_requested());
    EXPECT_EQ(kept, 0) << "asking to quit is not quitting yet";

    services.SendQuitNotice();
    services.SendQuitNotice();
    EXPECT_EQ(kept, 1);
    EXPECT_EQ(dropped, 0);
}

TEST_F(AppServicesTest, BackgroundNoticeIsNotTheQuitNotice) {
    AppServices services(captured_.log(), 1);
    int heard = 0;
    Subscription token = services.background_notice().Subscribe([&] { ++heard; });
    services.SendQuitNotice();
    EXPECT_EQ(heard, 0);
    services.background_notice().Send();
    services.background_notice().Send();
    EXPECT_EQ(heard, 2) << "going to the background may happen many times in one run";
}

}  // namespace
}  // namespace meadow
