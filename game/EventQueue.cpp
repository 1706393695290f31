// EventQueue.cpp

#include "game/EventQueue.h"

#include "game/TimedEvent.h"

// Keeps pending events in a fixed array in which null marks a free slot. Add fills a slot, TakeDue
// passes due events to the caller, and DeleteAll, which the destructor also runs, deletes the
// rest. A negative capacity becomes 0, and such a queue deletes whatever it is given.
EventQueue::EventQueue(int32_t capacity) : slots(nullptr), capacity(capacity < 0 ? 0 : capacity) {
    slots = new TimedEvent*[this->capacity];
    for (int32_t i = 0; i < this->capacity; i++) slots[i] = nullptr;
}

EventQueue::~EventQueue() {
    DeleteAll();
    delete[] slots;
}

void EventQueue::Add(TimedEvent* event) {
    for (int32_t i = 0; i < capacity; i++) {
        if (!slots[i]) {
            slots[i] = event;
            return;
        }
    }
    // Full: the queue owns what it is given, so a dropped event goes here.
    delete event;
}

void EventQueue::TakeDue(uint32_t now, TimedEvent**& events, int32_t& count) {
    count = 0;
    events = new TimedEvent*[capacity > 0 ? capacity : 1];
    for (int32_t i = 0; i < capacity; i++) {
        // An event timed at 500 stays queued when now is 500 and is taken at 501.
        if (slots[i] && slots[i]->GetTime() < now) {
            events[count++] = slots[i];
            slots[i] = nullptr;
        }
    }
}

void EventQueue::DeleteAll() {
    for (int32_t i = 0; i < capacity; i++) {
        delete slots[i];
        slots[i] = nullptr;
    }
}
