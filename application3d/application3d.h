// application3d.h - Window, the application base: one top-level window and
// the frame loop. An application derives from it and overrides the hooks;
// the loop calls OnInit once, dispatches every waiting message before each
// frame, runs frames back to back whenever the queue is empty, and calls
// OnShutdown once when it ends.

#pragma once

#include <cstdint>

#include "platform/win32/win32.h"

class Window {
public:
    Window();
    // Not virtual: the application deletes its object through its own class.
    ~Window();

    // Hooks, in slot order.
    virtual bool OnFrame() { return true; }
    virtual void OnInit() {}
    virtual void OnShutdown() {}
    virtual void OnActivate() {}
    virtual void OnDeactivate() {}
    virtual void OnRender() {}  // never called by the base
    virtual void OnMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {}

    // Registers the class and makes the window; throws Exception (severity
    // 0) when either fails. width and height are the window's outer size.
    bool Create(const char* className, const char* title, int x, int y, int width, int height);
    void Show();
    void Hide();
    void Run();
    void Quit() { quit = true; }
    void Activate();
    void Deactivate();

    bool IsActive() const { return active; }
    // Quit was asked for: the loop ends before its next frame.
    bool IsQuitting() const { return quit; }
    HWND GetHandle() const { return window; }
    float GetAspect() const { return aspect; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    float GetFrameTime() const { return frameTime; }
    float GetFPS() const;

    static LRESULT CALLBACK WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

private:
    static constexpr int kRingSize = 30;

    bool Frame();

    float seconds;
    float previousSeconds;
    float* frameTimes;  // the last 30 frame times, owned
    int ringIndex;
    float frameTime;
    const char* className;  // not copied: the caller keeps it alive
    const char* title;
    int height;
    int width;
    bool active;
    bool quit;
    float aspect;
    HWND window;
    WNDCLASSEXA classRecord;
    int64_t frequency;
    int64_t startCount;
    int64_t elapsedCount;

    // The one Window the window procedure serves; set once its window exists.
    static Window* served;
};

// The application's entry, called by WinMain.
int Main();
