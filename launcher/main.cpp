// main.cpp - the Launcher program: load the settings, show the form. Any
// failure before the form is up is shown in a message box and ends the
// launcher.

#include <cstdio>

#include <gtk/gtk.h>

#include "launcher/Form1.h"
#include "launcher/LauncherError.h"
#include "launcher/LauncherForm.h"
#include "launcher/MessageBox.h"
#include "launcher/Paths.h"

int main() {
    if (!gtk_init_check(nullptr, nullptr)) {
        std::fprintf(stderr, "Launcher: cannot open the display\n");
        return 1;
    }
    try {
        LauncherForm form;
        form.Load();   // Form_Load
        Form1 window(form, OwnFolder());
        return window.Run();
    } catch (const LauncherError& e) {
        ShowMessage(nullptr, e.what());
        return 1;
    }
}
