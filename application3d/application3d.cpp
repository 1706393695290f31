// application3d.cpp - the Window application base.

#include "application3d/application3d.h"

#include "foundation/Exception.h"

namespace {
// Opens one window and drives its frame loop. Create registers the class, makes the window and
// records this object as the one WndProc serves. Run calls OnInit, then empties the message queue
// before each Frame, which takes the time and calls OnFrame, and ends with OnShutdown. Frame
// depends on the ring and the start count that Run sets up.
constexpr const char* kSourcePath = "application3d/application3d";
}  // namespace

Window* Window::served = nullptr;

// Create and Run give the fields their values; until then they hold zeros,
// so that a Window used or destroyed before them reads no garbage and frees
// and destroys nothing.
Window::Window()
    : seconds(0), previousSeconds(0), frameTimes(nullptr), ringIndex(0), frameTime(0),
      className(nullptr), title(nullptr), height(0), width(0), active(false), quit(false),
      aspect(0), window(nullptr), classRecord{}, frequency(0), startCount(0), elapsedCount(0) {}

Window::~Window() {
    // The window goes first, because Windows does not unregister a class that still has a window.
    if (window) DestroyWindow(window);
    if (classRecord.lpszClassName) UnregisterClassA(classRecord.lpszClassName, classRecord.hInstance);
    delete[] frameTimes;
    if (served == this) served = nullptr;
}

bool Window::Create(const char* className, const char* title, int x, int y, int width,
                    int height) {
    // Already true when the first activation message arrives, so Activate calls OnActivate only
    // after a Deactivate.
    active = true;
    this->className = className;
    this->title = title;
    this->height = height;
    this->width = width;
    // Both casts keep this from being an integer division: 800 by 600 gives 1.333, not 1.
    aspect = static_cast<float>(width) / static_cast<float>(height);

    classRecord = WNDCLASSEXA{};
    classRecord.cbSize = sizeof(WNDCLASSEXA);
    classRecord.style = CS_HREDRAW | CS_VREDRAW;
    classRecord.lpfnWndProc = &Window::WndProc;
    classRecord.hInstance = GetModuleHandleA(nullptr);
    // Only the pointer is kept, and the destructor unregisters by it, so the caller's text must
    // outlive this object.
    classRecord.lpszClassName = className;
    if (!RegisterClassExA(&classRecord)) {
        classRecord.lpszClassName = nullptr;  // nothing to unregister
        throw Exception(0, "Window::Create", "Failed to register class", kSourcePath);
    }

    window = CreateWindowExA(0, className, title, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU,
                             x, y, width, height, nullptr, nullptr, classRecord.hInstance,
                             nullptr);
    if (!window) throw Exception(0, "Window::Create", "No window created", kSourcePath);

    // Set only once the window exists, so this object does not see the messages sent while it is
    // being created.
    served = this;
    return true;
}

void Window::Show() { ShowWindow(window, SW_SHOW); }

void Window::Hide() { ShowWindow(window, SW_HIDE); }

void Window::Run() {
    quit = false;
    // Comes before the clock is started, so the time spent here is not part of the first frame.
    OnInit();
    delete[] frameTimes;
    frameTimes = new float[kRingSize]();
    ringIndex = 0;
    frameTime = 0;
    previousSeconds = 0;
    LARGE_INTEGER count;
    QueryPerformanceFrequency(&count);
    frequency = count.QuadPart;
    QueryPerformanceCounter(&count);
    startCount = count.QuadPart;

    // Zeroed because the loop tests the message before the first one is fetched.
    MSG msg{};
    for (;;) {
        if (msg.message == WM_QUIT) break;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
            // Goes back for the next message, so a frame runs only when the queue is empty.
            // WM_QUIT also passes this way and is noticed at the top of the loop.
            continue;
        }
        if (quit) break;
        if (!Frame()) break;
    }
    // The game deletes its own object here: touch no field after it.
    OnShutdown();
}

bool Window::Frame() {
    LARGE_INTEGER count;
    QueryPerformanceCounter(&count);
    elapsedCount = count.QuadPart - startCount;
    // Divided as doubles and narrowed last, since large counts would lose digits in a float.
    // 25,000,000 counts at 10,000,000 per second give 2.5.
    seconds = static_cast<float>(static_cast<double>(elapsedCount) / static_cast<double>(frequency));
    frameTime = seconds - previousSeconds;
    previousSeconds = seconds;
    frameTimes[ringIndex] = frameTime;
    if (++ringIndex == kRingSize) ringIndex = 0;
    return OnFrame();
}

float Window::GetFPS() const {
    if (!frameTimes) return 0.0f;  // no frame timed before Run
    float sum = 0;
    for (int i = 0; i < kRingSize; ++i) sum += frameTimes[i];
    // The order of the ring does not matter to a sum: times adding up to 0.5 seconds give 60.
    return 30.0f / sum;
}

void Window::Activate() {
    // Repeated calls stop here, so the hook runs only on a change of state.
    if (active) return;
    active = true;
    OnActivate();
}

void Window::Deactivate() {
    if (!active) return;
    active = false;
    OnDeactivate();
}

LRESULT CALLBACK Window::WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The handler's result is not used; the handling below follows in any case.
    if (served) served->OnMessage(window, message, wParam, lParam);
    if (message == WM_DESTROY) {
        // Queues the WM_QUIT that ends the loop in Run.
        PostQuitMessage(0);
        return 0;
    }
    // Gaining and losing the focus both lead here.
    if (message == WM_ACTIVATE && served) served->Activate();
    return DefWindowProcA(window, message, wParam, lParam);
}
