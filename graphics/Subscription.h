// Subscription.h - one request to be told of events: which event (-1 any)
// from which senders (kind, game type and id, each -1 for any).

#pragma once

class SceneObject;

struct Subscription {
    int event;              // the event code wanted; -1 every event
    SceneObject* listener;  // whose OnEvent is called
    int kind;               // senders of this kind only; -1 any
    int gameType;           // senders of this game type only; -1 any
    int id;                 // only the sender with this id; -1 any
};
