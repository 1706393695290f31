// helpers_test.cpp - Timer, the 15-bit generator, the math helpers and the
// failure-message suffix.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "foundation/Exception.h"
#include "foundation/MathHelpers.h"
#include "foundation/String.h"
#include "foundation/Timer.h"
#include "platform/win32/platform.h"

namespace {

// Checks the small shared helpers: the timer, random numbers, math, exceptions with their message
// suffix, and the alert box. The tests are independent, but some change process-wide state, namely
// the random seed, the clock and the message box hook. They therefore seed before drawing numbers,
// and put the clock and hook back before finishing.
TEST(Timer, AdvancesOnlyWhileRunningInWholeMilliseconds) {
    Timer t;
    t.Advance(5.0f);
    EXPECT_EQ(t.GetElapsed(), 0u);
    EXPECT_FALSE(t.IsRunning());

    t.Start();
    t.Advance(0.0167f);
    EXPECT_EQ(t.GetElapsed(), 16u);
    // Fractions are dropped at each Advance, not carried over: 16.7 ms and then 0.9 ms give 16 +
    // 0, where a running sum would give 17.
    t.Advance(0.0009f);
    EXPECT_EQ(t.GetElapsed(), 16u);

    t.Stop();
    t.Advance(1.0f);
    EXPECT_EQ(t.GetElapsed(), 16u);
    t.Start();
    EXPECT_EQ(t.GetElapsed(), 0u);

    t.Advance(0.5f);
    // Reset discards the 500 ms but leaves the timer running, so the next 250 ms count from zero.
    t.Reset();
    EXPECT_TRUE(t.IsRunning());
    t.Advance(0.25f);
    EXPECT_EQ(t.GetElapsed(), 250u);
}

// A frame time no 32-bit count of milliseconds holds: NaN adds nothing, the
// rest add the end of the range they passed (a negative time runs the count
// back modulo 2^32, as a plain negative one does).
TEST(Timer, TimesPastTheRangeAddTheRangesEnd) {
    // The ends are those of a signed 32-bit integer: 2147483647 above, and -2147483648 below,
    // which reads as 2147483648 when unsigned. Likewise -16 becomes 2^32 - 16 = 4294967280.
    struct Case {
        float seconds;
        uint32_t elapsed;
    } cases[] = {
        {std::nanf(""), 0u},
        {INFINITY, 2147483647u},
        {3.0e6f, 2147483647u},  // 3e9 ms
        {2000000.0f, 2000000000u},
        {-INFINITY, 2147483648u},
        {-3.0e6f, 2147483648u},
        {-0.0167f, 4294967280u},  // -16
    };
    for (const Case& c : cases) {
        // A fresh timer for each case, since elapsed time would otherwise add up across them.
        Timer t;
        t.Start();
        t.Advance(c.seconds);
        EXPECT_EQ(t.GetElapsed(), c.elapsed) << c.seconds;
    }
}

TEST(Random, FifteenBitGeneratorOfTheOriginalPlatform) {
    crt::srand(1);
    EXPECT_EQ(crt::rand(), 41);
    EXPECT_EQ(crt::rand(), 18467);
    EXPECT_EQ(crt::rand(), 6334);
}

TEST(Random, RandomFloatStaysBelowItsMaximum) {
    crt::srand(12345);
    float largest = 0;
    for (int i = 0; i < 200000; ++i) {
        float f = RandomFloat(10.0f);
        // ASSERT stops at the first bad value instead of reporting up to 200000 of them.
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 10.0f);
        if (f > largest) largest = f;
    }
    EXPECT_GT(largest, 9.99f);  // the generator covers its whole range
}

TEST(Random, SeedRandomUsesTheMillisecondClock) {
    platform::Clock clock;
    // A clock fixed at 1 makes the seed 1, so the first number must be 41, as after crt::srand(1)
    // above.
    clock.milliseconds = [] { return DWORD{1}; };
    platform::SetClock(clock);
    SeedRandom();
    platform::ResetClock();
    EXPECT_EQ(crt::rand(), 41);
}

TEST(MathHelpers, AnglesAndDistances) {
    EXPECT_EQ(DegToRad(180.0f), 3.1415927f);
    EXPECT_EQ(AbsFloat(-2.5f), 2.5f);
    EXPECT_EQ(AbsFloat(0.0f), 0.0f);
    // NaN is unequal even to itself, so EXPECT_EQ couldn't check this.
    EXPECT_TRUE(std::isnan(AbsFloat(NAN)));
    EXPECT_EQ(Distance(D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(3, 4, 0)), 5.0f);
    // Only z differs, by 2, and no root is taken: the result is 4.
    EXPECT_EQ(DistanceSquared(1, 2, 3, 1, 2, 5), 4.0f);
}

TEST(Exception, SuffixNamesOnlyAKnownCode) {
    const HresultName names[] = {{E_OUTOFMEMORY, "E_OUTOFMEMORY"}, {E_FAIL, "E_FAIL"}};
    String known("Failed");
    AppendHresultSuffix(known, E_OUTOFMEMORY, names, 2);
    EXPECT_STREQ(known.CStr(), "Failed (E_OUTOFMEMORY)");
    String unknown("Failed");
    AppendHresultSuffix(unknown, E_INVALIDARG, names, 2);
    EXPECT_STREQ(unknown.CStr(), "Failed");
}

// A composed message outlives the throwing frame: the thrower hands its
// String to the Exception, and the copies share it.
void throwComposed() {
    // Not deleted here: the Exception constructed below takes it over.
    String* message = new String("Failed to load file ");
    *message += "x.wav";
    throw Exception(1, "AudioManager2::Load", message, "AudioManager/source/AudioManager2");
}

TEST(Exception, CaughtMessageIsStillReadable) {
    try {
        throwComposed();
        FAIL() << "no exception";
    } catch (Exception e) {
        EXPECT_STREQ(e.GetMessage(), "Failed to load file x.wav");
        EXPECT_EQ(e.GetSeverity(), 1);
        EXPECT_STREQ(e.GetWhere(), "AudioManager2::Load");
    }
}

TEST(Exception, CopyKeepsTheMessageAfterTheOriginalIsGone) {
    std::unique_ptr<Exception> copy;
    {
        Exception original(0, "Mesh::Mesh()", new String("Failed to create mesh \"a.x\""), "graphics/mesh");
        // The inner scope destroys the original, so the copy must keep the message alive by
        // itself.
        copy = std::make_unique<Exception>(original);
    }
    EXPECT_STREQ(copy->GetMessage(), "Failed to create mesh \"a.x\"");
    Exception assigned(1, "", "fixed", "");
    // Replaces a literal message with a shared String. Destroying copy next leaves assigned as the
    // remaining holder, and severity 0 instead of 1 shows that the other fields came along.
    assigned = *copy;
    copy.reset();
    EXPECT_STREQ(assigned.GetMessage(), "Failed to create mesh \"a.x\"");
    EXPECT_EQ(assigned.GetSeverity(), 0);
}

TEST(Alert, ShowsTheTextCaptionedAlert) {
    std::string text, caption;
    platform::SetMessageBoxHook([&](const char* t, const char* c) {
        text = t;
        caption = c;
    });
    Alert("Something went wrong");
    // The hook refers to the local strings, so it must be removed before they go out of scope.
    platform::SetMessageBoxHook(nullptr);
    EXPECT_EQ(text, "Something went wrong");
    EXPECT_EQ(caption, "Alert!");
}

}  // namespace
