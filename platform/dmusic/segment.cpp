// segment.cpp - a segment: one decoded wave and its repeat count.

#include "platform/dmusic/dmusic_local.h"

namespace {
std::atomic<uint64_t> nextSegmentId{1};
}  // namespace

namespace platform::dmusic {

Segment::Segment(std::shared_ptr<const Clip> clip) : clip(std::move(clip)), id(nextSegmentId++) {}

HRESULT Segment::SetRepeats(DWORD count) {
    repeats = count;
    return S_OK;
}

HRESULT Segment::Download(IUnknown* audioPath) {
    if (!audioPath) return E_POINTER;
    // A wave is decoded at load; there is nothing more to send anywhere.
    if (!dynamic_cast<Performance*>(audioPath) && !dynamic_cast<AudioPath*>(audioPath))
        return E_INVALIDARG;
    return S_OK;
}

}  // namespace platform::dmusic
