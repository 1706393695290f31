// Message.cpp

#include "game/Message.h"

#include "game/GameGlobals.h"
#include "game/TimedEvent.h"

// Queues the clearing event even when a null text leaves the message unchanged.
void ShowMessage(const char* text, uint32_t milliseconds) {
    if (text) messageText = text;
    PostEvent(kEventClearMessage, milliseconds);
}
