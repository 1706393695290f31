// com.h - what the system uses of COM: GUIDs, reference-counted
// interfaces, CoInitialize and CoCreateInstance.
//
// DESCRIPTION
//   COM-style interfaces are C++ abstract classes whose methods return
//   HRESULT; IUnknown gives them AddRef/Release counting, and an object
//   deletes itself when its count reaches zero. GUIDs are 16-byte records
//   compared by value; every value is our own.
//
// SERVED BY
//   CoInitialize and CoCreateInstance are defined in platform/dmusic
//   (com.cpp): DirectMusic's performance and loader are the only classes the
//   system creates through COM. A program that calls them links
//   platform_dmusic.
//
// LEFT OUT
//   QueryInterface, apartments, aggregation and the registry: the system
//   asks for one interface per object and never for another.

#pragma once

#include <atomic>
#include <cstring>
#include <functional>

#include "platform/win32/win32.h"

//------------------------------------------------------------------------------
// GUIDs
//------------------------------------------------------------------------------
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16, "a GUID is 16 bytes");

typedef GUID IID;
typedef GUID CLSID;
typedef const GUID& REFGUID;
typedef const IID& REFIID;
typedef const CLSID& REFCLSID;

inline bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
inline bool operator!=(const GUID& a, const GUID& b) { return !(a == b); }

inline constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

//------------------------------------------------------------------------------
// Interfaces
//------------------------------------------------------------------------------
struct IUnknown {
    virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
    // Deletes the object when the count reaches zero; returns the new count.
    virtual ULONG STDMETHODCALLTYPE Release() = 0;

protected:
    virtual ~IUnknown() = default;
};
typedef IUnknown* LPUNKNOWN;

namespace platform::com {

// The counting every object of the layer shares: it starts owned once, by
// whoever created it.
template <class Interface>
class Object : public Interface {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return ++references; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG left = --references;
        if (left == 0) delete this;
        return left;
    }

private:
    std::atomic<ULONG> references{1};
};

// Tests put a recording object of their own in place of a class: while a
// factory is set for a class, CoCreateInstance calls it instead. An empty
// function removes it.
using ClassFactory = std::function<HRESULT(REFIID iid, void** object)>;
void SetClassFactory(REFCLSID clsid, ClassFactory factory);

}  // namespace platform::com

//------------------------------------------------------------------------------
// Library and object creation
//------------------------------------------------------------------------------
constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD CLSCTX_INPROC_HANDLER = 0x2;
constexpr DWORD CLSCTX_INPROC = CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER;

constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT CLASS_E_NOAGGREGATION = static_cast<HRESULT>(0x80040110);

// S_OK the first time, S_FALSE after; never balanced by the system.
HRESULT CoInitialize(LPVOID reserved);
// An unknown class gives REGDB_E_CLASSNOTREG, an interface the class does
// not offer E_NOINTERFACE; *object is null on failure.
HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object);
