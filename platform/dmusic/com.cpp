// com.cpp - CoInitialize and CoCreateInstance for DirectMusic's classes, the
// only ones the system creates through COM.

#include <utility>
#include <vector>

#include "platform/dmusic/dmusic_local.h"

//==============================================================================
// File-local state
//==============================================================================
namespace {

// Creates objects by class id. CoCreateInstance asks the factories registered through
// SetClassFactory first and falls back to the built-in performance and loader, so a registered
// factory can replace either. CoInitialize only remembers that it was called; creation does not
// depend on it.
bool initialized = false;
// Holds at most one entry for a class id, which SetClassFactory ensures by erasing before it adds.
std::vector<std::pair<CLSID, platform::com::ClassFactory>> factories;

template <class Object, class Interface>
HRESULT create(REFIID iid, REFIID offered, void** out) {
    // Compared before construction, so a wrong interface id costs no object.
    if (iid != offered) return E_NOINTERFACE;
    *out = static_cast<Interface*>(new Object());
    return S_OK;
}

}  // namespace

//==============================================================================
// Functions
//==============================================================================
namespace platform::com {

// An empty factory only removes the entry, which brings the built-in class back.
void SetClassFactory(REFCLSID clsid, ClassFactory factory) {
    for (auto it = factories.begin(); it != factories.end(); ++it) {
        if (it->first != clsid) continue;
        factories.erase(it);
        break;
    }
    if (factory) factories.emplace_back(clsid, std::move(factory));
}

}  // namespace platform::com

HRESULT CoInitialize(LPVOID reserved) {
    // S_FALSE still counts as success, so repeated calls do no harm.
    if (initialized) return S_FALSE;
    initialized = true;
    return S_OK;
}

HRESULT CoCreateInstance(REFCLSID clsid, LPUNKNOWN outer, DWORD context, REFIID iid,
                         LPVOID* object) {
    using namespace platform::dmusic;
    if (!object) return E_POINTER;
    *object = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    // A factory does its own check of iid, and it runs whatever context says, since that test
    // follows.
    for (auto& [id, factory] : factories)
        if (id == clsid) return factory(iid, object);
    if (!(context & CLSCTX_INPROC)) return REGDB_E_CLASSNOTREG;
    if (clsid == CLSID_DirectMusicPerformance)
        return create<Performance, IDirectMusicPerformance8>(iid, IID_IDirectMusicPerformance8,
                                                             object);
    if (clsid == CLSID_DirectMusicLoader)
        return create<Loader, IDirectMusicLoader8>(iid, IID_IDirectMusicLoader8, object);
    return REGDB_E_CLASSNOTREG;
}
