// text.cpp - MultiByteToWideChar.

#include <vector>

#include "platform/win32/win32_local.h"

namespace {

// Decodes UTF-8 (ASCII in practice) into UTF-16; a malformed byte stands for
// itself, as the ANSI code page would read it.
std::vector<WCHAR> toUtf16(const unsigned char* s, size_t n) {
    std::vector<WCHAR> out;
    // Enough for the worst case: a sequence gives at most one unit per byte, since four bytes
    // become two surrogates.
    out.reserve(n);
    size_t i = 0;
    while (i < n) {
        unsigned c = s[i];
        unsigned cp = c;
        size_t len = 1;
        if (c >= 0xF0 && c < 0xF8) { cp = c & 0x07; len = 4; }
        else if (c >= 0xE0) { cp = c & 0x0F; len = 3; }
        else if (c >= 0xC0) { cp = c & 0x1F; len = 2; }
        // The whole sequence must fit in n before its later bytes are looked at, so a lead byte at
        // the end of the text is never read past.
        bool ok = len == 1 || i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // On failure one byte is consumed, and the bytes after it are decoded afresh: C3 41 gives
        // U+00C3 and then "A".
        if (!ok || (len > 1 && c < 0xC0)) { cp = c; len = 1; }
        if (cp >= 0x10000) {
            cp -= 0x10000;
            // U+1F600 less 0x10000 is 0xF600: the upper bits 0x3D give D83D, the lower ten 0x200
            // give DE00.
            out.push_back(static_cast<WCHAR>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<WCHAR>(0xDC00 + (cp & 0x3FF)));
        } else {
            out.push_back(static_cast<WCHAR>(cp));
        }
        i += len;
    }
    return out;
}

}  // namespace

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR text, int textLength, LPWSTR wide,
                        int wideCount) {
    if (!text || wideCount < 0) return 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    // A length of -1 means "up to and including the terminator".
    size_t n = textLength < 0 ? std::char_traits<char>::length(text) + 1
                              : static_cast<size_t>(textLength);
    std::vector<WCHAR> converted = toUtf16(bytes, n);
    int needed = static_cast<int>(converted.size());
    if (wideCount == 0) return needed;
    // Nothing is written unless the whole text fits: "AB" with length -1 needs 3 units, so a
    // buffer of 2 gets 0 back and stays untouched.
    if (!wide || needed > wideCount) return 0;
    for (int i = 0; i < needed; ++i) wide[i] = converted[i];
    return needed;
}
