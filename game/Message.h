// Message.h - the on-screen message and the event that clears it.

#pragma once

#include <cstdint>

// Sets messageText (a null text keeps it) and queues its clearing after
// milliseconds of game time.
void ShowMessage(const char* text, uint32_t milliseconds);
