// MessageBox.cpp - a GTK message dialog, or standard error when headless.

#include "launcher/MessageBox.h"

#include <cstdio>

#include "platform/win32/host.h"

// Picks the outlet on each call: standard error when headless, otherwise a dialog that blocks
// until it is answered.
void ShowMessage(GtkWindow* owner, const std::string& text) {
    if (platform::IsHeadless()) {
        std::fprintf(stderr, "[%s] %s\n", kMessageCaption, text.c_str());
        std::fflush(stderr);
        return;
    }
    // Passing text through "%s" keeps a percent sign in it from being read as a format.
    GtkWidget* dialog = gtk_message_dialog_new(owner, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                               GTK_BUTTONS_OK, "%s", text.c_str());
    gtk_window_set_title(GTK_WINDOW(dialog), kMessageCaption);
    gtk_dialog_run(GTK_DIALOG(dialog));
    gtk_widget_destroy(dialog);
}
