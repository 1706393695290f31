// TimedEvent.h - one delayed action, due on the game clock.

#pragma once

#include <cstdint>

// Kinds posted by the game.
constexpr int32_t kEventShakeOff = 5;
constexpr int32_t kEventLevelEnd = 6;
constexpr int32_t kEventClearMessage = 9;

class TimedEvent {
public:
    // The event owns payload (made with new char[]) and frees it.
    TimedEvent(uint32_t time, int32_t kind, void* payload);
    ~TimedEvent();
    TimedEvent(const TimedEvent&) = delete;
    TimedEvent& operator=(const TimedEvent&) = delete;

    uint32_t GetTime() const { return time; }
    int32_t GetKind() const { return kind; }

private:
    uint32_t time;
    int32_t kind;
    void* payload;
};

// Queues an event of kind due delay ms after the game clock's reading.
void PostEvent(int32_t kind, uint32_t delay);
