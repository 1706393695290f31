// Timed events: due strictly after their time, handed out in slot order,
// dropped when the queue is full; messages and their clearing events.

#include <gtest/gtest.h>

#include <vector>

#include "game/EventQueue.h"
#include "game/GameGlobals.h"
#include "game/Message.h"
#include "game/TimedEvent.h"

namespace {

// Takes the due events, returns their kinds in order and deletes them.
std::vector<int> TakeKinds(EventQueue& queue, uint32_t now) {
    TimedEvent** events = nullptr;
    int32_t count = -1;
    queue.TakeDue(now, events, count);
    EXPECT_NE(events, nullptr);
    std::vector<int> kinds;
    for (int32_t i = 0; i < count; i++) {
        kinds.push_back(events[i]->GetKind());
        delete events[i];
    }
    delete[] events;
    return kinds;
}

}  // namespace

TEST(EventQueueTest, AnEventIsDueOnlyAfterItsTime) {
    EventQueue queue(1000);
    queue.Add(new TimedEvent(1000 + 500, 5, nullptr));
    EXPECT_TRUE(TakeKinds(queue, 1500).empty());
    EXPECT_EQ(TakeKinds(queue, 1501), std::vector<int>{5});
    EXPECT_TRUE(TakeKinds(queue, 100000).empty());
}

TEST(EventQueueTest, DueEventsComeOutInSlotOrderNotTimeOrder) {
    EventQueue queue(1000);
    queue.Add(new TimedEvent(10, 1, nullptr));   // slot 0
    queue.Add(new TimedEvent(200, 2, nullptr));  // slot 1, older than what follows
    EXPECT_EQ(TakeKinds(queue, 11), std::vector<int>{1});
    queue.Add(new TimedEvent(300, 3, nullptr));  // the freed slot 0
    EXPECT_EQ(TakeKinds(queue, 1000), (std::vector<int>{3, 2}));
}

TEST(EventQueueTest, EmptyQueueStillHandsOutAnArray) {
    EventQueue queue(4);
    TimedEvent** events = nullptr;
    int32_t count = 7;
    queue.TakeDue(100, events, count);
    EXPECT_EQ(count, 0);
    ASSERT_NE(events, nullptr);
    delete[] events;
}

TEST(EventQueueTest, DeleteAllFreesEverySlot) {
    EventQueue queue(1000);
    // Fill 0..999, then take all but slots 0, 5 and 999.
    for (int i = 0; i < 1000; i++) {
        bool kept = i == 0 || i == 5 || i == 999;
        queue.Add(new TimedEvent(kept ? 100000 : 1, i, nullptr));
    }
    EXPECT_EQ(TakeKinds(queue, 2).size(), 997u);
    queue.DeleteAll();
    EXPECT_TRUE(TakeKinds(queue, 0xFFFFFFFFu).empty());
    // Every slot is free again: 1000 new events all fit and come back.
    for (int i = 0; i < 1000; i++) queue.Add(new TimedEvent(0, i, nullptr));
    EXPECT_EQ(TakeKinds(queue, 1).size(), 1000u);
}

TEST(EventQueueTest, FullQueueDropsTheNewEvent) {
    EventQueue queue(3);
    for (int i = 0; i < 3; i++) queue.Add(new TimedEvent(0, i, nullptr));
    queue.Add(new TimedEvent(0, 42, nullptr));  // deleted, not stored (leak checkers see it)
    EXPECT_EQ(TakeKinds(queue, 1), (std::vector<int>{0, 1, 2}));
}

TEST(EventQueueTest, PayloadIsFreedWithTheEvent) {
    EventQueue queue(2);
    queue.Add(new TimedEvent(0, 1, new char[16]));
    queue.DeleteAll();  // a leak checker reports the payload if it is not freed
    EXPECT_TRUE(TakeKinds(queue, 1).empty());
}

class MessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        eventQueue = new EventQueue(1000);
        gameClock.Start();
        messageText = "";
    }
    void TearDown() override {
        delete eventQueue;
        eventQueue = nullptr;
        gameClock.Stop();
        gameClock.Reset();
        messageText = "";
    }
};

TEST_F(MessageTest, MessageIsClearedByTheEventOfTheEarlierMessage) {
    gameClock.Advance(2.0f);
    ShowMessage("FIRST", 3000);  // clears at 5000
    EXPECT_TRUE(messageText == "FIRST");
    gameClock.Advance(1.0f);
    ShowMessage("SECOND", 3000);  // clears at 6000
    EXPECT_TRUE(messageText == "SECOND");
    std::vector<int> due = TakeKinds(*eventQueue, 5001);
    EXPECT_EQ(due, std::vector<int>{kEventClearMessage});
}

TEST_F(MessageTest, NullTextKeepsTheMessageButQueuesTheClear) {
    ShowMessage("KEPT", 100);
    ShowMessage(nullptr, 100);
    EXPECT_TRUE(messageText == "KEPT");
    EXPECT_EQ(TakeKinds(*eventQueue, 101).size(), 2u);
}

TEST_F(MessageTest, PostedEventIsDueAtTheClockPlusTheDelay) {
    gameClock.Advance(1.0f);
    PostEvent(kEventShakeOff, 500);
    EXPECT_TRUE(TakeKinds(*eventQueue, 1500).empty());
    EXPECT_EQ(TakeKinds(*eventQueue, 1501), std::vector<int>{kEventShakeOff});
}
