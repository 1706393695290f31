// message_box.cpp - MessageBoxA: an SDL message box for a player, standard
// error for a run without one, a hook for tests.

#include <cstdio>

#include "platform/win32/win32_local.h"

namespace {
platform::MessageBoxHook messageBoxHook;
}  // namespace

namespace platform {

void SetMessageBoxHook(MessageBoxHook hook) { messageBoxHook = std::move(hook); }

}  // namespace platform

int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
    const char* shownText = text ? text : "";
    const char* shownCaption = caption ? caption : "Error";
    if (messageBoxHook) {
        messageBoxHook(shownText, shownCaption);
        return IDOK;
    }
    if (!platform::IsHeadless()) {
        Uint32 flags = (type & MB_ICONERROR) ? SDL_MESSAGEBOX_ERROR : SDL_MESSAGEBOX_INFORMATION;
        if (SDL_ShowSimpleMessageBox(flags, shownCaption, shownText, nullptr) == 0) return IDOK;
    }
    std::fprintf(stderr, "[%s] %s\n", shownCaption, shownText);
    return IDOK;
}
