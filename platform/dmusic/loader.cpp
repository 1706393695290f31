// loader.cpp - the loader: a search folder and wave files to segments.

#include <sys/stat.h>

#include "platform/dmusic/dmusic_local.h"
#include "platform/win32/platform.h"

namespace platform::dmusic {

// Turns wide-character names into file-system paths and wave files into segments.
// SetSearchDirectory stores a folder only after checking that it exists, and LoadObjectFromFile
// joins relative names to it, has LoadWaveFile fill a clip and gives that clip to a new Segment.
// Both pass their text through Utf8FromWide and then FileSystemPath.
std::string Utf8FromWide(const WCHAR* text) {
    std::string out;
    for (const WCHAR* p = text; *p; ++p) {
        uint32_t cp = *p;
        // Reading p[1] stays inside the string: at the last character it is the terminator, which
        // is no low surrogate. For example D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600,
        // written below as F0 9F 98 80.
        if (cp >= 0xD800 && cp < 0xDC00 && p[1] >= 0xDC00 && p[1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (p[1] - 0xDC00);
            ++p;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

HRESULT Loader::SetSearchDirectory(REFGUID classId, WCHAR* path, BOOL clear) {
    if (!path) return E_POINTER;
    // "audio\" names the folder "audio".
    std::string folder = FileSystemPath(Utf8FromWide(path).c_str());
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    if (folder.empty()) folder = ".";
    struct stat info {};
    // A failed call leaves the previous search directory in force.
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return DMUS_E_LOADER_BADPATH;
    searchDirectory = folder;
    return S_OK;
}

HRESULT Loader::LoadObjectFromFile(REFGUID classId, REFIID iid, WCHAR* filePath, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!filePath) return E_POINTER;
    // Both ids must match exactly; a request for another interface, even a base one, is refused
    // before the disk is touched.
    if (classId != CLSID_DirectMusicSegment) return DMUS_E_LOADER_FAILEDCREATE;
    if (iid != IID_IDirectMusicSegment8) return E_NOINTERFACE;

    std::string name = FileSystemPath(Utf8FromWide(filePath).c_str());
    if (name.empty()) return DMUS_E_LOADER_FAILEDOPEN;
    std::string path = name;
    // An absolute name bypasses the search directory. Without one, a relative name resolves
    // against the process's working directory.
    if (name[0] != '/' && !searchDirectory.empty()) path = searchDirectory + "/" + name;

    auto clip = std::make_shared<Clip>();
    // The segment is created only after decoding succeeds, so on failure the caller's pointer
    // stays null.
    HRESULT hr = LoadWaveFile(path, *clip);
    if (FAILED(hr)) return hr;
    *object = static_cast<IDirectMusicSegment8*>(new Segment(std::move(clip)));
    return S_OK;
}

}  // namespace platform::dmusic
