// QuitOnFailure.h - ending the game because something failed: the loop
// stops before the next frame and the program's exit status is 1.

#pragma once

class Exception;

// Asks the game (when there is one) to quit, with exit status 1.
void QuitOnFailure();

// What is left when a frame or a device reset cannot go on: logs the
// failure's message and a line end, shows it, and quits with status 1.
void StopOnFailure(const Exception& failure);
