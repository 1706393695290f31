// window.cpp - window classes, windows and the message queue over SDL2.

#include <cstring>
#include <deque>
#include <map>
#include <string>

#include "platform/win32/win32_local.h"

//==============================================================================
// Constants
//==============================================================================
namespace {

// The platform's window manager draws the frame; the game's outer size
// includes a caption of this height.
constexpr int kCaptionHeight = 20;

// A module instance that is never null and always the same.
HINSTANCE__* const kModuleInstance = reinterpret_cast<HINSTANCE__*>(uintptr_t{0x400000});

//==============================================================================
// File-local state
//==============================================================================
struct ClassRecord {
    WNDPROC procedure;
    HINSTANCE instance;
    ATOM atom;
};

// Keyed by the exact class name, case included. Windows copy the procedure out of here when they
// are created, so an entry can go while its windows live on.
std::map<std::string, ClassRecord> classes;
ATOM nextAtom = 0xC000;

// Handles are small counters cast to pointers and never reused, so a stale
// handle finds no record instead of someone else's window.
std::map<uintptr_t, platform::win32::WindowRecord> windows;
uintptr_t nextWindowId = 1;

// One queue for all windows, oldest first. SDL's events, PostMessageA and PostQuitMessage all
// append through post(), so their messages keep the order in which they were queued.
std::deque<MSG> messageQueue;

uintptr_t idOf(HWND window) { return reinterpret_cast<uintptr_t>(window); }
HWND handleOf(uintptr_t id) { return reinterpret_cast<HWND>(id); }

// Finds the handle for SDL's window number by a search over the records. Destroyed windows are
// skipped even while a renderer retains their SDL window, so late events for them reach no one. An
// unknown number gives a null SDL window, which matches no record because a record is made with a
// real one.
HWND windowOfSdlId(Uint32 sdlId) {
    SDL_Window* sdl = SDL_GetWindowFromID(sdlId);
    for (auto& [id, record] : windows)
        if (record.sdl == sdl && !record.destroyed) return handleOf(id);
    return nullptr;
}

void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg{};
    msg.hwnd = window;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = timeGetTime();
    messageQueue.push_back(msg);
}

// Lets the event translation queue one WM_CLOSE per window at a time, however often the close
// button is pressed before the program reads its messages.
bool closePending(HWND window) {
    for (const MSG& m : messageQueue)
        if (m.hwnd == window && m.message == WM_CLOSE) return true;
    return false;
}

// Turns SDL's events into messages. Keyboard and mouse events are only
// drained here: DirectInput reads SDL's state and its own event watch.
void translateSdlEvents() {
    // Without SDL's video there are no events to fetch, but PeekMessageA still goes on to serve
    // messages posted by the program itself.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    SDL_PumpEvents();
    SDL_Event e;
    while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        if (e.type == SDL_WINDOWEVENT) {
            HWND window = windowOfSdlId(e.window.windowID);
            if (!window) continue;
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                if (!closePending(window)) post(window, WM_CLOSE, 0, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                post(window, WM_ACTIVATE, WA_ACTIVE, 0);
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                post(window, WM_ACTIVATE, WA_INACTIVE, 0);
                break;
            default:
                break;
            }
        } else if (e.type == SDL_QUIT) {
            // SIGTERM or the last window's close: close every window still open.
            for (auto& [id, record] : windows)
                if (!record.destroyed && !closePending(handleOf(id)))
                    post(handleOf(id), WM_CLOSE, 0, 0);
        }
    }
}

// A null window accepts messages for all windows and those without one; a given window leaves out
// WM_QUIT, which is queued with a null handle. Two zero filters mean no limit on the number,
// otherwise both ends of the range are included.
bool matches(const MSG& m, HWND window, UINT filterMin, UINT filterMax) {
    if (window && m.hwnd != window) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return m.message >= filterMin && m.message <= filterMax;
}

// Frees the SDL window and its record once both conditions hold: DestroyWindow has run and the
// retain count is zero. DestroyWindow and ReleaseWindow both call it, so whichever comes last does
// the freeing. The erase makes earlier WindowRecord pointers for this handle dangle; look the
// handle up again after a call that may get here.
void destroySdlWindowIfUnused(uintptr_t id) {
    auto it = windows.find(id);
    if (it == windows.end()) return;
    platform::win32::WindowRecord& record = it->second;
    if (!record.destroyed || record.retainCount > 0) return;
    if (record.sdl) SDL_DestroyWindow(record.sdl);
    windows.erase(it);
}

}  // namespace

//==============================================================================
// The seam for the other platform folders
//==============================================================================
namespace platform::win32 {

bool EnsureSdlVideo() {
    constexpr Uint32 wanted = SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS;
    // Comparing with the full mask matters: SDL_WasInit returns the subsystems that are up, so a
    // plain nonzero test would pass with just one of the three started.
    if (SDL_WasInit(wanted) == wanted) return true;
    return StartSdlVideo(wanted);
}

// The pointer goes into the map's own node, so creating other windows does not move it; it lasts
// until destroySdlWindowIfUnused erases the record.
WindowRecord* FindWindow(HWND window) {
    auto it = windows.find(idOf(window));
    return it == windows.end() ? nullptr : &it->second;
}

SDL_Window* SdlWindowOf(HWND window) {
    WindowRecord* record = FindWindow(window);
    return record ? record->sdl : nullptr;
}

HWND FocusWindow() {
    SDL_Window* focus = SDL_GetKeyboardFocus();
    if (!focus) return nullptr;
    return windowOfSdlId(SDL_GetWindowID(focus));
}

void RetainWindow(HWND window) {
    if (WindowRecord* record = FindWindow(window)) ++record->retainCount;
}

void ReleaseWindow(HWND window) {
    WindowRecord* record = FindWindow(window);
    // A release without a matching retain is ignored, which keeps the count from going below zero.
    if (!record || record->retainCount == 0) return;
    --record->retainCount;
    destroySdlWindowIfUnused(idOf(window));
}

}  // namespace platform::win32

//==============================================================================
// Window classes and windows
//==============================================================================
ATOM RegisterClassExA(const WNDCLASSEXA* windowClass) {
    if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
    std::string name = windowClass->lpszClassName;
    // A name already registered is refused with 0 and the first registration stays as it was;
    // UnregisterClassA must free the name first.
    if (classes.count(name)) return 0;
    ATOM atom = nextAtom++;
    classes[name] = ClassRecord{windowClass->lpfnWndProc, windowClass->hInstance, atom};
    return atom;
}

BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance) {
    if (!className) return FALSE;
    return classes.erase(className) ? TRUE : FALSE;
}

HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
    if (!className) return nullptr;
    auto cls = classes.find(className);
    if (cls == classes.end()) return nullptr;
    if (!platform::win32::EnsureSdlVideo()) return nullptr;

    // client height = height - 20 (800x620 -> 800x600)
    int clientHeight = height;
    if (style & WS_CAPTION) clientHeight -= kCaptionHeight;
    // Checked after the caption is taken off: a captioned window of outer height 20 has no client
    // area left and is refused.
    if (width <= 0 || clientHeight <= 0) return nullptr;

    Uint32 flags = SDL_WINDOW_OPENGL;
    flags |= (style & WS_VISIBLE) ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (!(style & WS_CAPTION)) flags |= SDL_WINDOW_BORDERLESS;
    // Buffers like Direct3D's back buffer (A8R8G8B8, D24S8), so a device
    // can draw straight into the window; a display without them gets
    // SDL's defaults.
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_Window* sdl = SDL_CreateWindow(title ? title : "", x, y, width, clientHeight, flags);
    if (!sdl) {
        // The attributes are global to SDL and read when a window is made, so they must be reset
        // before the second try, which would otherwise ask for the same buffers again.
        SDL_GL_ResetAttributes();
        sdl = SDL_CreateWindow(title ? title : "", x, y, width, clientHeight, flags);
    }
    if (!sdl) return nullptr;

    uintptr_t id = nextWindowId++;
    platform::win32::WindowRecord& record = windows[id];
    record.sdl = sdl;
    // Copied rather than looked up later, so dispatching to this window does not depend on its
    // class staying registered.
    record.procedure = cls->second.procedure;
    return handleOf(id);
}

BOOL DestroyWindow(HWND window) {
    platform::win32::WindowRecord* record = platform::win32::FindWindow(window);
    if (!record || record->destroyed) return FALSE;
    // Set before the procedure is called: a nested DestroyWindow then returns FALSE instead of
    // sending WM_DESTROY again, and a ReleaseWindow made from the procedure can free the record.
    record->destroyed = true;
    // The window procedure may re-enter and run for a while; it sees the
    // window as gone already, so a second DestroyWindow does nothing.
    WNDPROC procedure = record->procedure;
    procedure(window, WM_DESTROY, 0, 0);
    // The record is looked up again because the procedure may have released the last retain, which
    // erases it. If a renderer still holds the window, it is hidden now and freed by the last
    // ReleaseWindow.
    if ((record = platform::win32::FindWindow(window)) && record->sdl)
        SDL_HideWindow(record->sdl);
    destroySdlWindowIfUnused(idOf(window));
    return TRUE;
}

BOOL ShowWindow(HWND window, int command) {
    platform::win32::WindowRecord* record = platform::win32::FindWindow(window);
    if (!record || record->destroyed || !record->sdl) return FALSE;
    bool wasVisible = (SDL_GetWindowFlags(record->sdl) & SDL_WINDOW_SHOWN) != 0;
    if (command == SW_HIDE)
        SDL_HideWindow(record->sdl);
    else
        SDL_ShowWindow(record->sdl);
    // The result tells whether the window was visible before the call, not whether the call
    // worked.
    return wasVisible ? TRUE : FALSE;
}

HMODULE GetModuleHandleA(LPCSTR moduleName) { return moduleName ? nullptr : kModuleInstance; }

//==============================================================================
// Messages
//==============================================================================
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag) {
    if (!msg) return FALSE;
    // SDL's events are translated first, so they queue up behind messages already waiting and can
    // be returned by this same call.
    translateSdlEvents();
    for (auto it = messageQueue.begin(); it != messageQueue.end(); ++it) {
        // Messages that do not match stay in the queue in their order, for a later call with a
        // wider filter.
        if (!matches(*it, window, filterMin, filterMax)) continue;
        *msg = *it;
        if (removeFlag & PM_REMOVE) messageQueue.erase(it);
        return TRUE;
    }
    return FALSE;
}

// Keyboard events are never turned into messages here, so there is nothing to translate.
BOOL TranslateMessage(const MSG* msg) { return FALSE; }

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg || !msg->hwnd) return 0;
    platform::win32::WindowRecord* record = platform::win32::FindWindow(msg->hwnd);
    // Messages still queued for a window when it was destroyed are dropped here. WM_DESTROY itself
    // does not pass this way: DestroyWindow calls the procedure directly.
    if (!record || record->destroyed) return 0;
    return record->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) DestroyWindow(window);
    return 0;
}

// WM_QUIT is an ordinary queue entry: messages posted before it come out first, and the exit code
// travels in wParam.
void PostQuitMessage(int exitCode) { post(nullptr, WM_QUIT, exitCode, 0); }

BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed and queues a message that belongs to no window. A destroyed but
    // retained window is accepted too, though DispatchMessageA will then drop its message.
    if (window && !platform::win32::FindWindow(window)) return FALSE;
    post(window, message, wParam, lParam);
    return TRUE;
}
