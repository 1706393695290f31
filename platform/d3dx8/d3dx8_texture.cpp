// d3dx8_texture.cpp - D3DXCreateTextureFromFileExA: an image file into a
// texture made by the device, with a box-filtered mip chain when asked.

#include <algorithm>
#include <cstring>

#include "platform/d3dx8/d3dx8_local.h"
#include "platform/d3dx8/image_reader.h"

namespace {

using platform::d3dx8::Image;

// Counts the levels down to 1 x 1, halving each side and holding it at 1 once it gets there. A 256
// x 64 image gives 9: the 256 side needs eight halvings, and the 64 side waits at 1 for the last
// two.
UINT fullChainLength(UINT width, UINT height) {
    UINT levels = 1;
    while (width > 1 || height > 1) {
        width = std::max(1u, width / 2);
        height = std::max(1u, height / 2);
        ++levels;
    }
    return levels;
}

// Nearest-neighbour resampling to an asked size.
Image resized(const Image& image, UINT width, UINT height) {
    Image out;
    out.width = width;
    out.height = height;
    out.hasAlpha = image.hasAlpha;
    out.pixels.resize(size_t(width) * height);
    // Source index is x * source width / width, rounded down: going from 4 columns to 2, column 1
    // reads source column 2. Since x < width, the result stays inside the source, and the 64-bit
    // product cannot wrap.
    for (UINT y = 0; y < height; ++y)
        for (UINT x = 0; x < width; ++x)
            out.pixels[size_t(y) * width + x] =
                image.pixels[size_t(y * uint64_t(image.height) / height) * image.width +
                             size_t(x * uint64_t(image.width) / width)];
    return out;
}

// The next mip level: each pixel the mean of (up to) 2 x 2 pixels above.
Image halved(const Image& image) {
    Image out;
    out.width = std::max(1u, image.width / 2);
    out.height = std::max(1u, image.height / 2);
    out.hasAlpha = image.hasAlpha;
    out.pixels.resize(size_t(out.width) * out.height);
    for (UINT y = 0; y < out.height; ++y) {
        for (UINT x = 0; x < out.width; ++x) {
            UINT sum[4] = {0, 0, 0, 0};
            UINT n = 0;
            for (UINT dy = 0; dy < 2; ++dy) {
                for (UINT dx = 0; dx < 2; ++dx) {
                    // The clamp matters when a side is already 1: both samples then land on the
                    // same pixel, so it is counted twice and the mean still holds.
                    UINT sx = std::min(image.width - 1, x * 2 + dx);
                    UINT sy = std::min(image.height - 1, y * 2 + dy);
                    uint32_t p = image.pixels[size_t(sy) * image.width + sx];
                    for (int c = 0; c < 4; ++c) sum[c] += (p >> (c * 8)) & 0xFF;
                    ++n;
                }
            }
            uint32_t p = 0;
            // Adding n / 2 rounds to nearest: a channel sum of 10 over 4 samples gives (10 + 2) /
            // 4 = 3. The largest sum, 1020, gives 255, so no channel spills into its neighbour.
            for (int c = 0; c < 4; ++c) p |= ((sum[c] + n / 2) / n) << (c * 8);
            out.pixels[size_t(y) * out.width + x] = p;
        }
    }
    return out;
}

HRESULT upload(IDirect3DTexture8* texture, UINT level, const Image& image) {
    D3DLOCKED_RECT locked{};
    HRESULT hr = texture->LockRect(level, &locked, nullptr, 0);
    if (FAILED(hr)) return hr;
    // The copy below writes width * 4 bytes per row, so a smaller or negative pitch is refused.
    // The level is locked by now and has to be unlocked before leaving.
    if (!locked.pBits || locked.Pitch < int(image.width * 4)) {
        texture->UnlockRect(level);
        return D3DERR_INVALIDCALL;
    }
    // Row by row, because the pitch may be wider than the packed rows of the image.
    for (UINT y = 0; y < image.height; ++y)
        std::memcpy(static_cast<unsigned char*>(locked.pBits) + size_t(y) * locked.Pitch,
                    image.pixels.data() + size_t(y) * image.width, size_t(image.width) * 4);
    return texture->UnlockRect(level);
}

}  // namespace

HRESULT D3DXCreateTextureFromFileExA(IDirect3DDevice8* device, const char* fileName, UINT width,
                                     UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                     D3DPOOL pool, DWORD filter, DWORD mipFilter,
                                     D3DCOLOR colorKey, D3DXIMAGE_INFO* info,
                                     PALETTEENTRY* palette, IDirect3DTexture8** texture) {
    // Cleared before the checks, and set again only once the levels are filled, so a caller never
    // sees a half-filled texture.
    if (texture) *texture = nullptr;
    if (!device || !fileName || !texture) return D3DERR_INVALIDCALL;

    std::vector<unsigned char> bytes;
    if (platform::d3dx8::ReadWholeFile(fileName, platform::d3dx8::kMaxImageFileBytes, bytes) !=
        platform::d3dx8::ReadResult::Ok)
        return D3DXERR_INVALIDDATA;

    Image image;
    try {
        HRESULT hr = platform::d3dx8::DecodeImage(bytes, image);
        if (FAILED(hr)) return hr;
        // Assigning an empty vector gives the file's memory back before the pixel copies below;
        // clear() would keep it.
        bytes = std::vector<unsigned char>();
        // Filled before keying and resizing, so it reports the picture as decoded.
        if (info) *info = D3DXIMAGE_INFO{image.width, image.height, 1, 1,
                                         image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8};

        // Pixels of the colour key become transparent black.
        if (colorKey != 0) {
            // The whole 32-bit value must match, alpha included: opaque black is keyed by
            // 0xFF000000, not by 0x00FF0000 or the like. Keying precedes resizing and averaging,
            // while the pixels still have their exact decoded colours.
            for (uint32_t& p : image.pixels)
                if (p == colorKey) p = 0;
            image.hasAlpha = true;
        }

        UINT w = (width == D3DX_DEFAULT || width == 0) ? image.width : width;
        UINT h = (height == D3DX_DEFAULT || height == 0) ? image.height : height;
        if (w > kD3DXMaxImageSide || h > kD3DXMaxImageSide) return D3DERR_INVALIDCALL;
        if (w != image.width || h != image.height) image = resized(image, w, h);

        UINT chain = fullChainLength(w, h);
        // A request longer than the full chain is cut to it: 20 levels asked of a 256 x 64 texture
        // become 9.
        UINT levels = (mipLevels == 0 || mipLevels == D3DX_DEFAULT) ? chain : std::min(mipLevels, chain);
        // upload() copies 32-bit pixels unconverted, so any other format is replaced by one of the
        // two with that layout.
        if (format != D3DFMT_A8R8G8B8 && format != D3DFMT_X8R8G8B8)
            format = image.hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;

        IDirect3DTexture8* made = nullptr;
        hr = device->CreateTexture(w, h, levels, usage, format, pool, &made);
        if (FAILED(hr)) return hr;
        if (!made) return E_OUTOFMEMORY;
        UINT madeLevels = std::min<UINT>(levels, made->GetLevelCount());
        for (UINT level = 0; level < madeLevels; ++level) {
            // Each level is made from the one before, so the levels must be uploaded in ascending
            // order.
            if (level > 0) image = halved(image);
            hr = upload(made, level, image);
            if (FAILED(hr)) {
                made->Release();
                return hr;
            }
        }
        *texture = made;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return D3D_OK;
}
