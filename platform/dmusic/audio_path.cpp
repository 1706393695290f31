// audio_path.cpp - standard audio paths and the 3D buffer of a 3D path.

#include <cmath>

#include "platform/dmusic/dmusic_local.h"

namespace platform::dmusic {

// Builds audio paths and the 3D buffers that position their sound. A path of the 3D type gets a
// Placement when constructed; GetObjectInPath wraps it in a Sound3DBuffer, whose SetPosition hands
// new coordinates to the mixer for that Placement. The other types have none, and so no buffer to
// give.
bool IsAudioPathType(DWORD type) {
    return type == DMUS_APATH_DYNAMIC_3D || type == DMUS_APATH_DYNAMIC_MONO ||
           type == DMUS_APATH_DYNAMIC_STEREO;
}

//==============================================================================
// AudioPath
//==============================================================================
AudioPath::AudioPath(std::shared_ptr<Mixer> mixer, DWORD type, bool active)
    : mixer(std::move(mixer)), active(active) {
    if (type == DMUS_APATH_DYNAMIC_3D) placement = std::make_shared<Placement>();
}

// Each call makes a new wrapper around the one shared Placement, so a position set through any of
// them applies to the whole path.
HRESULT AudioPath::GetObjectInPath(DWORD pchannel, DWORD stage, DWORD buffer, REFGUID guidObject,
                                   DWORD index, REFGUID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (stage != DMUS_PATH_BUFFER || buffer != 0 || index != 0 || !placement)
        return DMUS_E_NOT_FOUND;
    if (guidObject != GUID_NULL) return DMUS_E_NOT_FOUND;
    if (iid != IID_IDirectSound3DBuffer8) return E_NOINTERFACE;
    *object = static_cast<IDirectSound3DBuffer*>(new Sound3DBuffer(mixer, placement));
    return S_OK;
}

//==============================================================================
// Sound3DBuffer
//==============================================================================
HRESULT Sound3DBuffer::SetPosition(D3DVALUE x, D3DVALUE y, D3DVALUE z, DWORD apply) {
    if (apply != DS3D_IMMEDIATE) return E_INVALIDARG;
    // A NaN or infinity is refused here, before it can reach the mixer's arithmetic.
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return E_INVALIDARG;
    mixer->Place(*placement, x, y, z);
    return S_OK;
}

}  // namespace platform::dmusic
