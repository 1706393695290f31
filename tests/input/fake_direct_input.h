// fake_direct_input.h - recording DirectInput objects: every call a test
// watches is written into a log, and its result can be chosen.

#pragma once

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "platform/dinput8/dinput8.h"

namespace fakes {

// One property a device was given.
struct PropertyCall {
    GUID property;
    // Says how object is to be read: as an object's type and instance with DIPH_BYID, or as 0 for
    // the whole device with DIPH_DEVICE.
    DWORD how;
    DWORD object;
    LONG min;    // DIPROP_RANGE
    LONG max;    // DIPROP_RANGE
    DWORD data;  // DIPROP_BUFFERSIZE, DIPROP_DEADZONE
};

// Tests hold their own reference, so a fake outlives the code that releases
// it and "Release" shows in its log.
class FakeDevice : public IDirectInputDevice8A {
public:
    // The count starts at 1 for the test that created the fake. CreateDevice adds one for each
    // caller it serves.
    ULONG AddRef() override { return ++references; }
    // The entry is logged before the count falls, and the result is kept in a local, because after
    // the delete neither calls nor references exists. The log can be read only while the test
    // still holds its reference.
    ULONG Release() override {
        calls.push_back("Release");
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }
    // Offers the entries of axisTypes in order and ignores flags apart from recording them, so a
    // test must list only objects that suit the request. Just the size and type of the object are
    // filled in. A callback that stops the loop still gives DI_OK.
    HRESULT EnumObjects(LPDIENUMDEVICEOBJECTSCALLBACKA callback, LPVOID context,
                        DWORD flags) override {
        calls.push_back("EnumObjects");
        enumObjectsFlags = flags;
        for (DWORD type : axisTypes) {
            DIDEVICEOBJECTINSTANCEA object{};
            object.dwSize = sizeof object;
            object.dwType = type;
            if (callback(&object, context) == DIENUM_STOP) break;
        }
        return DI_OK;
    }
    // The header is the first member of both property structures, so the pointer can be cast back
    // to the whole one. Whatever is not DIPROP_RANGE is read as a DIPROPDWORD; a property with
    // another layout would need its own branch.
    HRESULT SetProperty(REFGUID property, const DIPROPHEADER* header) override {
        calls.push_back("SetProperty");
        PropertyCall call{property, header->dwHow, header->dwObj, 0, 0, 0};
        if (property == DIPROP_RANGE) {
            const auto* range = reinterpret_cast<const DIPROPRANGE*>(header);
            call.min = range->lMin;
            call.max = range->lMax;
        } else {
            call.data = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
        }
        properties.push_back(call);
        return DI_OK;
    }
    HRESULT Acquire() override {
        calls.push_back("Acquire");
        return acquireResult;
    }
    HRESULT Unacquire() override {
        calls.push_back("Unacquire");
        return DI_OK;
    }
    // The size decides what is copied: 256 bytes mean the keys and sizeof(DIJOYSTATE2) the
    // joystick. Another size succeeds but leaves the caller's memory as it was. A failing
    // stateResult also copies nothing, which lets tests see whether the caller keeps or clears its
    // old state.
    HRESULT GetDeviceState(DWORD size, LPVOID data) override {
        calls.push_back("GetDeviceState");
        stateSize = size;
        if (FAILED(stateResult)) return stateResult;
        if (size == sizeof keys) std::memcpy(data, keys, sizeof keys);
        if (size == sizeof joystick) std::memcpy(data, &joystick, sizeof joystick);
        return DI_OK;
    }
    // Gives one event per call even if more are requested, and removes it whatever the flags are.
    // With two events waiting, two calls report a count of 1 and the third reports 0 together with
    // emptyResult.
    HRESULT GetDeviceData(DWORD objectDataSize, DIDEVICEOBJECTDATA* data, DWORD* count,
                          DWORD flags) override {
        calls.push_back("GetDeviceData");
        dataSizes.push_back(objectDataSize);
        requestedCounts.push_back(*count);
        if (events.empty()) {
            *count = 0;
            return emptyResult;
        }
        *data = events.front();
        events.pop_front();
        *count = 1;
        return DI_OK;
    }
    HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
        calls.push_back("SetDataFormat");
        dataFormat = format;
        return dataFormatResult;
    }
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override {
        calls.push_back("SetCooperativeLevel");
        cooperativeWindow = window;
        cooperativeFlags = flags;
        return DI_OK;
    }
    HRESULT Poll() override {
        calls.push_back("Poll");
        return DI_OK;
    }

    // Queues an event at the back. The cast keeps the bits of a negative movement: -30 is stored
    // as 0xFFFFFFE2 and becomes -30 again when read as a LONG.
    void Push(DWORD offset, LONG data) {
        DIDEVICEOBJECTDATA event{};
        event.dwOfs = offset;
        event.dwData = static_cast<DWORD>(data);
        events.push_back(event);
    }

    // Results to give.
    HRESULT acquireResult = DI_OK;
    HRESULT dataFormatResult = DI_OK;
    HRESULT stateResult = DI_OK;
    HRESULT emptyResult = DI_OK;  // GetDeviceData with nothing waiting
    BYTE keys[256] = {};
    DIJOYSTATE2 joystick = {};
    std::deque<DIDEVICEOBJECTDATA> events;
    std::vector<DWORD> axisTypes;

    // What arrived.
    std::vector<std::string> calls;
    std::vector<PropertyCall> properties;
    std::vector<DWORD> dataSizes;
    std::vector<DWORD> requestedCounts;
    const DIDATAFORMAT* dataFormat = nullptr;
    HWND cooperativeWindow = nullptr;
    DWORD cooperativeFlags = 0;
    DWORD enumObjectsFlags = 0;
    DWORD stateSize = 0;

private:
    // Private, so that the count changes only through AddRef and Release.
    ULONG references = 1;
};

// Hands out the configured devices; game controllers are offered in order.
class FakeDirectInput : public platform::com::Object<IDirectInput8A> {
public:
    // A controller that is listed but may refuse to be created. Enumeration offers it either way,
    // which lets a test make the first choice fail.
    struct Controller {
        GUID instance;
        FakeDevice* device;  // null: CreateDevice fails for it
    };

    // Logs the GUID before looking it up, so failed attempts show in created as well. A device
    // that is found gets an extra reference for the caller to release. The same fake can be handed
    // out repeatedly.
    HRESULT CreateDevice(REFGUID guid, LPDIRECTINPUTDEVICE8A* out, LPUNKNOWN outer) override {
        created.push_back(guid);
        *out = nullptr;
        FakeDevice* device = nullptr;
        if (guid == GUID_SysKeyboard) device = keyboard;
        if (guid == GUID_SysMouse) device = mouse;
        for (const Controller& c : controllers)
            if (c.instance == guid) device = c.device;
        // Reached for an unknown GUID and also for a known one whose pointer is null, which is how
        // tests make creation fail.
        if (!device) return DIERR_DEVICENOTREG;
        device->AddRef();
        *out = device;
        return DI_OK;
    }
    // The class and flags are recorded but do not filter the list. Counting before the callback
    // means that the controller at which the caller stops is included in offered.
    HRESULT EnumDevices(DWORD deviceClass, LPDIENUMDEVICESCALLBACKA callback, LPVOID context,
                        DWORD flags) override {
        enumClass = deviceClass;
        enumFlags = flags;
        for (const Controller& c : controllers) {
            DIDEVICEINSTANCEA instance{};
            instance.dwSize = sizeof instance;
            instance.guidInstance = c.instance;
            ++offered;
            if (callback(&instance, context) == DIENUM_STOP) break;
        }
        return DI_OK;
    }

    // These pointers hold no reference of their own. The test that sets them must keep the devices
    // alive while they can still be created.
    FakeDevice* keyboard = nullptr;
    FakeDevice* mouse = nullptr;
    std::vector<Controller> controllers;

    std::vector<GUID> created;
    DWORD enumClass = 0;
    DWORD enumFlags = 0;
    int offered = 0;
};

}  // namespace fakes
