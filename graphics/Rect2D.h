// Rect2D.h - a rectangle of 2D drawing: a quad's screen rectangle in window
// pixels, or in the same order its texture rectangle (v top, v bottom,
// u left, u right).

#pragma once

struct Rect2D {
    float top;
    float bottom;
    float left;
    float right;
};
