// TimedEvent.cpp

#include "game/TimedEvent.h"

#include "game/EventQueue.h"
#include "game/GameGlobals.h"

// Holds an action and its due time. PostEvent computes that time as the clock reading plus the
// delay (2000 + 500 gives 2500) and hands the event to the queue, or frees it when there is no
// queue.
TimedEvent::TimedEvent(uint32_t time, int32_t kind, void* payload)
    : time(time), kind(kind), payload(payload) {}

TimedEvent::~TimedEvent() {
    delete[] static_cast<char*>(payload);
}

void PostEvent(int32_t kind, uint32_t delay) {
    TimedEvent* event = new TimedEvent(gameClock.GetElapsed() + delay, kind, nullptr);
    if (eventQueue) {
        eventQueue->Add(event);
    } else {
        delete event;
    }
}
