// image_reader.cpp - PNG through libpng, JPEG through libjpeg, both decoded
// from memory with their errors caught by longjmp, so a bad file returns a
// code instead of ending the program. Each library's own limits keep what a
// file can make it allocate or do near what the picture itself needs.

#include "platform/d3dx8/image_reader.h"

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>
#include <png.h>

#include "platform/d3dx8/d3dx8.h"

namespace {

using platform::d3dx8::Image;

// No chunk libpng would still hold (the picture's own need only the
// palette, transparency and image data, which it streams) may claim more.
constexpr png_alloc_size_t kMaxPngChunkBytes = 8u << 20;
constexpr png_uint_32 kMaxPngCachedChunks = 16;

bool sizeAllowed(uint32_t width, uint32_t height) {
    return width > 0 && height > 0 && width <= kD3DXMaxImageSide && height <= kD3DXMaxImageSide;
}

//==============================================================================
// PNG
//==============================================================================
struct PngSource {
    const unsigned char* data;
    size_t size;
    size_t pos;
};

void pngRead(png_structp png, png_bytep out, png_size_t count) {
    PngSource* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->pos) png_error(png, "truncated");
    std::memcpy(out, source->data + source->pos, count);
    source->pos += count;
}

void pngWarning(png_structp, png_const_charp) {}
void pngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

HRESULT decodePng(const std::vector<unsigned char>& bytes, Image& out) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, pngWarning);
    if (!png) return E_OUTOFMEMORY;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return E_OUTOFMEMORY;
    }
    PngSource source{bytes.data(), bytes.size(), 0};
    // Locals the jump may skip over are volatile or set before setjmp.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        out = Image{};
        return D3DXERR_INVALIDDATA;
    }
    png_set_read_fn(png, &source, pngRead);
    png_set_user_limits(png, kD3DXMaxImageSide, kD3DXMaxImageSide);
    png_set_chunk_malloc_max(png, kMaxPngChunkBytes);
    png_set_chunk_cache_max(png, kMaxPngCachedChunks);
    // Every chunk but the header, palette, transparency, data and end is
    // skipped unread: text, colour profiles and unknown chunks take no memory.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int depth = 0, colorType = 0;
    png_get_IHDR(png, info, &width, &height, &depth, &colorType, nullptr, nullptr, nullptr);
    if (!sizeAllowed(width, height)) png_error(png, "too large");

    out.hasAlpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);  // palette and low-bit grey to 8 bits, tRNS to alpha
    png_set_strip_16(png);
    if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);  // memory B, G, R, A: 0xAARRGGBB on a little-endian machine
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4) png_error(png, "unexpected layout");

    out.width = width;
    out.height = height;
    out.pixels.assign(size_t(width) * height, 0);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = reinterpret_cast<png_bytep>(out.pixels.data() + size_t(y) * width);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return D3D_OK;
}

//==============================================================================
// JPEG
//==============================================================================
struct JpegError {
    jpeg_error_mgr manager;
    jpeg_progress_mgr progress;
    jmp_buf jump;
};

void jpegErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
// A file that ends early, or a scan whose data stops at a marker before
// the picture is whole, is a warning to libjpeg, which then decodes the
// rest as grey; here either is refused like any other truncated picture.
void jpegEmit(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER)) jpegErrorExit(info);
}
void jpegMessage(j_common_ptr) {}
// Called as the scans are read: a file of more scans than any encoder writes
// is refused before it takes more time.
void jpegProgress(j_common_ptr info) {
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kD3DXMaxJpegScans) jpegErrorExit(info);
}

HRESULT decodeJpeg(const std::vector<unsigned char>& bytes, Image& out) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = jpegErrorExit;
    error.manager.emit_message = jpegEmit;
    error.manager.output_message = jpegMessage;
    error.progress = jpeg_progress_mgr{};
    error.progress.progress_monitor = jpegProgress;
    std::vector<unsigned char> row;
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        out = Image{};
        return D3DXERR_INVALIDDATA;
    }
    jpeg_create_decompress(&info);
    info.progress = &error.progress;
    jpeg_mem_src(&info, const_cast<unsigned char*>(bytes.data()), (unsigned long)bytes.size());
    jpeg_read_header(&info, TRUE);
    if (!sizeAllowed(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return D3DXERR_INVALIDDATA;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    if (info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        return D3DXERR_INVALIDDATA;
    }
    out.width = info.output_width;
    out.height = info.output_height;
    out.hasAlpha = false;
    out.pixels.assign(size_t(out.width) * out.height, 0);
    row.resize(size_t(out.width) * 3);
    while (info.output_scanline < info.output_height) {
        JSAMPROW rowPointer = row.data();
        uint32_t y = info.output_scanline;
        jpeg_read_scanlines(&info, &rowPointer, 1);
        uint32_t* target = out.pixels.data() + size_t(y) * out.width;
        for (uint32_t x = 0; x < out.width; ++x)
            target[x] = 0xFF000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) |
                        row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return D3D_OK;
}

}  // namespace

namespace platform::d3dx8 {

HRESULT DecodeImage(const std::vector<unsigned char>& bytes, Image& out) {
    out = Image{};
    static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() >= 8 && std::memcmp(bytes.data(), kPng, 8) == 0) return decodePng(bytes, out);
    if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
        return decodeJpeg(bytes, out);
    return D3DXERR_INVALIDDATA;
}

}  // namespace platform::d3dx8
