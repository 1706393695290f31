// image_reader.h - private to platform/d3dx8: PNG and JPEG files decoded
// into 32-bit pixels.

#pragma once

#include <cstdint>
#include <vector>

#include "platform/d3d8/d3d8types.h"

namespace platform::d3dx8 {

struct Image {
    uint32_t width = 0;
    uint32_t height = 0;
    bool hasAlpha = false;        // the file carries alpha (or transparency)
    std::vector<uint32_t> pixels;  // 0xAARRGGBB, top row first; alpha 0xFF without alpha
};

// D3D_OK, or D3DXERR_INVALIDDATA for a file that is neither PNG nor JPEG, is
// truncated or corrupt, whose sides exceed kD3DXMaxImageSide (checked from
// the header, before the pixels take memory) or, a JPEG, that has more than
// kD3DXMaxJpegScans scans. A PNG's chunks other than its header, palette,
// transparency and data are skipped unread.
HRESULT DecodeImage(const std::vector<unsigned char>& bytes, Image& out);

}  // namespace platform::d3dx8
