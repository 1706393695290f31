// EventQueue.h - a fixed table of queued TimedEvents, searched linearly.

#pragma once

#include <cstdint>

class TimedEvent;

class EventQueue {
public:
    explicit EventQueue(int32_t capacity);
    ~EventQueue();
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Takes ownership: stores the event in the lowest free slot, or deletes
    // it when every slot is in use.
    void Add(TimedEvent* event);
    // Hands out a new array (delete[] by the caller, as the events in it)
    // with every event due strictly before now, in slot order, and frees
    // their slots.
    void TakeDue(uint32_t now, TimedEvent**& events, int32_t& count);
    void DeleteAll();

private:
    TimedEvent** slots;
    int32_t capacity;
};
