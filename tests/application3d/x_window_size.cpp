// x_window_size.cpp - finds a top-level window by its name on the display.

#include "tests/application3d/x_window_size.h"

#include <X11/Xlib.h>

#include <cstring>

namespace {

// Other tests on the same display make and destroy windows while the tree is
// read: one gone by the time it is asked for its name is passed over, not
// the end of the program (Xlib's default handler exits).
int ignoreError(Display*, XErrorEvent*) { return 0; }

}  // namespace

bool XWindowSize(const char* title, int& width, int& height) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    XErrorHandler previous = XSetErrorHandler(ignoreError);
    Window root = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    bool found = false;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (XFetchName(display, children[i], &name) && name && std::strcmp(name, title) == 0) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, children[i], &attributes)) {
                    width = attributes.width;
                    height = attributes.height;
                    found = true;
                }
            }
            if (name) XFree(name);
        }
        if (children) XFree(children);
    }
    XCloseDisplay(display);
    XSetErrorHandler(previous);
    return found;
}
