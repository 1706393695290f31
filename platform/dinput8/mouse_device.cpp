// mouse_device.cpp - the system mouse: motion and button events captured by
// an SDL event watch into a buffer of the size the owner sets.

#include <algorithm>

#include "platform/dinput8/dinput8_local.h"

//==============================================================================
// Constants
//==============================================================================
namespace {

// A buffer size beyond this is taken as this: the buffer never grows without
// bound however large the property.
constexpr DWORD kMaxBufferSize = 1024;
// One wheel notch, as Windows reports it.
constexpr LONG kWheelDelta = 120;

// Button offsets are consecutive bytes, so the two extra buttons follow from DIMOFS_BUTTON0.
// 0xFFFFFFFF marks a button without an offset, which Watch drops.
DWORD offsetOfButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT: return DIMOFS_BUTTON0;
    case SDL_BUTTON_RIGHT: return DIMOFS_BUTTON1;
    case SDL_BUTTON_MIDDLE: return DIMOFS_BUTTON2;
    case SDL_BUTTON_X1: return DIMOFS_BUTTON0 + 3;
    case SDL_BUTTON_X2: return DIMOFS_BUTTON0 + 4;
    default: return 0xFFFFFFFF;
    }
}

// Keeps the two's complement bits: -5 travels as 0xFFFFFFFB, and the reader casts it back to LONG.
DWORD signedData(LONG value) { return static_cast<DWORD>(value); }

}  // namespace

namespace platform::dinput8 {

//==============================================================================
// MouseDevice
//==============================================================================
MouseDevice::MouseDevice() : Device(&c_dfDIMouse) { win32::EnsureSdlVideo(); }

// SDL holds a raw pointer to this object, so a watch left in place would call into freed memory.
MouseDevice::~MouseDevice() {
    if (watching) SDL_DelEventWatch(&MouseDevice::Watch, this);
}

HRESULT MouseDevice::SetProperty(REFGUID property, const DIPROPHEADER* header) {
    if (!header || header->dwHeaderSize != sizeof(DIPROPHEADER)) return DIERR_INVALIDPARAM;
    if (property != DIPROP_BUFFERSIZE) return DIERR_UNSUPPORTED;
    if (header->dwSize != sizeof(DIPROPDWORD) || header->dwHow != DIPH_DEVICE ||
        header->dwObj != 0)
        return DIERR_INVALIDPARAM;
    // The size is fixed while acquired, so the limit Record tests cannot change under a filling
    // buffer.
    if (acquired) return DIERR_ACQUIRED;
    DWORD size = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    std::lock_guard<std::mutex> guard(lock);
    bufferSize = std::min(size, kMaxBufferSize);
    return DI_OK;
}

// On entry count holds how many events the caller has room for, on return how many were taken. It
// is zeroed early so that a failure reports none.
HRESULT MouseDevice::GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count,
                                   DWORD flags) {
    if (!count || objectDataSize != sizeof(DIDEVICEOBJECTDATA)) return DIERR_INVALIDPARAM;
    DWORD wanted = *count;
    *count = 0;
    if (bufferSize == 0) return DIERR_NOTBUFFERED;
    // Must come before the lock: this call can unacquire the device, and OnUnacquire takes the
    // same mutex, which is not recursive.
    HRESULT hr = CheckAcquired();
    if (FAILED(hr)) return hr;

    std::lock_guard<std::mutex> guard(lock);
    // With 10 events queued and 4 wanted, the oldest 4 go out and 6 stay for the next call.
    DWORD taken = std::min<DWORD>(wanted, static_cast<DWORD>(events.size()));
    for (DWORD i = 0; i < taken; ++i) {
        // Without a data array the events are still removed and counted, which lets a caller flush
        // the buffer.
        if (data) data[i] = events.front();
        events.pop_front();
    }
    *count = taken;
    // An overflow is reported once, along with the events that were kept. DI_BUFFEROVERFLOW is a
    // success code, so a FAILED test does not catch it.
    bool lostSome = overflowed;
    overflowed = false;
    return lostSome ? DI_BUFFEROVERFLOW : DI_OK;
}

void MouseDevice::OnAcquire() {
    std::lock_guard<std::mutex> guard(lock);
    // Each acquisition starts with an empty buffer, but sequence runs on.
    events.clear();
    overflowed = false;
    // A second registration would record each event twice.
    if (!watching) {
        SDL_AddEventWatch(&MouseDevice::Watch, this);
        watching = true;
    }
}

void MouseDevice::OnUnacquire() {
    // The watch goes before the clear, so that no late event is left in the emptied buffer.
    if (watching) SDL_DelEventWatch(&MouseDevice::Watch, this);
    watching = false;
    std::lock_guard<std::mutex> guard(lock);
    events.clear();
}

// The caller must hold lock; Watch takes it before it gets here.
void MouseDevice::Record(DWORD offset, DWORD value, DWORD time) {
    if (events.size() >= bufferSize) {
        // Full: the newest events are the ones lost.
        overflowed = true;
        return;
    }
    DIDEVICEOBJECTDATA event{};
    event.dwOfs = offset;
    event.dwData = value;
    event.dwTimeStamp = time;
    // Only stored events advance the number, so events lost to a full buffer leave no gap in it.
    event.dwSequence = ++sequence;
    events.push_back(event);
}

int SDLCALL MouseDevice::Watch(void* self, SDL_Event* event) {
    auto* mouse = static_cast<MouseDevice*>(self);
    // Held for the whole event, so a reader cannot get in between the x and y halves of one
    // motion.
    std::lock_guard<std::mutex> guard(mouse->lock);
    // Both halves of a motion carry this same time, which lets a reader pair them.
    DWORD time = event->common.timestamp;
    switch (event->type) {
    case SDL_MOUSEMOTION:
        // One event per axis that moved, x first, as DirectInput reports it.
        if (event->motion.xrel) mouse->Record(DIMOFS_X, signedData(event->motion.xrel), time);
        if (event->motion.yrel) mouse->Record(DIMOFS_Y, signedData(event->motion.yrel), time);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        DWORD offset = offsetOfButton(event->button.button);
        if (offset == 0xFFFFFFFF) break;
        mouse->Record(offset, event->type == SDL_MOUSEBUTTONDOWN ? 0x80 : 0x00, time);
        break;
    }
    case SDL_MOUSEWHEEL:
        // One notch up gives 120, two down give -240. Horizontal scrolling is not recorded.
        if (event->wheel.y) mouse->Record(DIMOFS_Z, signedData(event->wheel.y * kWheelDelta), time);
        break;
    default:
        break;
    }
    // SDL ignores what an event watch returns.
    return 0;
}

}  // namespace platform::dinput8
