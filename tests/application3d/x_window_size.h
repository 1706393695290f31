// x_window_size.h - a window's size as the X server has it, measured apart
// from the layer that made the window (Xlib's names clash with Window).

#pragma once

// The size of the top-level X window titled exactly `title`; false when
// there is no such window.
bool XWindowSize(const char* title, int& width, int& height);
