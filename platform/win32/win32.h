// win32.h - the Win32 and C run-time calls the system makes, over SDL2.
//
// DESCRIPTION
//   Stands in for <windows.h>, <mmsystem.h> and the C run-time's rand/srand.
//   It declares only what the system calls: window classes and windows,
//   the message queue, message boxes, the performance counter, timeGetTime,
//   MultiByteToWideChar and the 15-bit random generator.
//
// BACKED BY
//   SDL2: a window made by CreateWindowExA is an SDL window with an OpenGL
//   surface; PeekMessageA pumps SDL's events into a queue of our own.
//
// LEFT OUT
//   Everything the system does not call. Window styles and class styles are
//   decoded only as far as the system relies on them (visible, captioned).
//
// The widths are Windows' own: LONG, HRESULT and BOOL are 32-bit signed,
// DWORD, UINT and ULONG 32-bit unsigned, WCHAR is UTF-16.

#pragma once

#include <cstddef>
#include <cstdint>

//------------------------------------------------------------------------------
// Types
//------------------------------------------------------------------------------
typedef int32_t LONG;
typedef int32_t HRESULT;
typedef int32_t BOOL;
typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef uint32_t UINT;
typedef uint32_t ULONG;
typedef int16_t SHORT;
typedef char CHAR;
typedef char16_t WCHAR;
typedef const char* LPCSTR;
typedef char* LPSTR;
typedef WCHAR* LPWSTR;
typedef const WCHAR* LPCWSTR;
typedef void* LPVOID;
typedef intptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef uint16_t ATOM;

static_assert(sizeof(LONG) == 4 && sizeof(HRESULT) == 4 && sizeof(DWORD) == 4,
              "the system relies on Windows' 32-bit widths");
static_assert(sizeof(WCHAR) == 2, "wide characters are UTF-16");

struct HWND__;
typedef HWND__* HWND;
struct HINSTANCE__;
typedef HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef void* HICON;
typedef void* HCURSOR;
typedef void* HBRUSH;
typedef void* HMENU;

union LARGE_INTEGER {
    int64_t QuadPart;
};

#define CALLBACK
#define WINAPI
#define STDMETHODCALLTYPE

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

inline bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
inline bool FAILED(HRESULT hr) { return hr < 0; }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);

//------------------------------------------------------------------------------
// Window classes and windows
//------------------------------------------------------------------------------
typedef LRESULT(CALLBACK* WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASSEXA {
    UINT cbSize;
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCSTR lpszMenuName;
    LPCSTR lpszClassName;
    HICON hIconSm;
};

constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;
constexpr DWORD WS_SYSMENU = 0x00080000u;
static_assert((WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU) == 0x90C80000u,
              "the game's window style");

constexpr int SW_HIDE = 0;
constexpr int SW_SHOW = 5;

ATOM RegisterClassExA(const WNDCLASSEXA* windowClass);
BOOL UnregisterClassA(LPCSTR className, HINSTANCE instance);
// x, y, width and height are the window's outer size: a captioned window's
// client area is 20 pixels less high (800 x 620 gives 800 x 600).
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR title, DWORD style, int x, int y,
                     int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Sends WM_DESTROY to the window procedure before it returns; a window that
// is already destroyed is left alone.
BOOL DestroyWindow(HWND window);
BOOL ShowWindow(HWND window, int command);
HMODULE GetModuleHandleA(LPCSTR moduleName);

//------------------------------------------------------------------------------
// Messages
//------------------------------------------------------------------------------
struct POINT {
    LONG x;
    LONG y;
};

struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
};

constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;

// WM_ACTIVATE's wParam: the window lost or gained the focus.
constexpr WPARAM WA_INACTIVE = 0;
constexpr WPARAM WA_ACTIVE = 1;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// Pumps SDL's events first: a close request becomes WM_CLOSE, focus gained
// or lost becomes WM_ACTIVATE, SDL's quit (SIGTERM) becomes WM_CLOSE too.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlag);
BOOL TranslateMessage(const MSG* msg);
// Calls the window's procedure; a message without a window (WM_QUIT) calls
// nothing.
LRESULT DispatchMessageA(const MSG* msg);
// WM_CLOSE destroys the window; every other message gives 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// Queues a message for the window, as the platform's own events do.
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

//------------------------------------------------------------------------------
// Message boxes
//------------------------------------------------------------------------------
constexpr UINT MB_OK = 0x00000000;
constexpr UINT MB_ICONERROR = 0x00000010;
constexpr int IDOK = 1;

// A real SDL message box for a player. In a run without one (the
// QUORVANE_HEADLESS environment switch, or no display) the text goes to
// standard error and the call returns at once.
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

//------------------------------------------------------------------------------
// Clocks
//------------------------------------------------------------------------------
BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);
BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
// Milliseconds, 32-bit: wraps like the original.
DWORD timeGetTime();

//------------------------------------------------------------------------------
// Text
//------------------------------------------------------------------------------
constexpr UINT CP_ACP = 0;

// 8-bit text (taken as UTF-8, ASCII in practice) to UTF-16. With
// wideCount 0 returns the count needed; otherwise the count written, the
// terminator included when the input's length was given as -1; 0 when the
// buffer is too small.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textLength, LPWSTR wide,
                        int wideCount);

//------------------------------------------------------------------------------
// The C run-time's generator
//------------------------------------------------------------------------------
// The 15-bit generator of the platform the game was written for:
// state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
// glibc's own rand() gives 31 bits, so these live in a namespace of their
// own and the system calls them by these names.
namespace crt {
constexpr int kRandMax = 0x7FFF;  // RAND_MAX of the original platform
int rand();
void srand(unsigned seed);
}  // namespace crt

//------------------------------------------------------------------------------
// Entry
//------------------------------------------------------------------------------
// The program's entry, defined by the application; the layer's main() calls
// it and returns its result.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR commandLine, int showCommand);
