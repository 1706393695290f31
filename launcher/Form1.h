// Form1.h - the launcher's window "Quorvane Launcher": the picture, the
// "Video Settings" frame with the Resolution list and the Fullscreen box, and
// the "Read Me !" and "Play Quorvane !" buttons, at the form's fixed places.

#pragma once

#include <string>

#include <gtk/gtk.h>

#include "launcher/LauncherForm.h"

class Form1 {
public:
    // Builds the window from a loaded form; ownFolder holds the picture, the
    // read-me page and the game.
    Form1(LauncherForm& form, std::string ownFolder);

    // Shows the window; returns when the launcher ends, with the exit status.
    int Run();

private:
    static void SaveClicked(GtkButton* button, gpointer self);     // Save_Click
    static void ReadMeClicked(GtkButton* button, gpointer self);   // ReadMe_Click
    static void Closed(GtkWidget* window, gpointer self);

    void Save();
    void ReadMe();
    void End(int status);

    LauncherForm& form_;
    std::string ownFolder_;
    int status_ = 0;
    bool ended_ = false;
    GtkWidget* window_ = nullptr;
    GtkWidget* resolution_ = nullptr;
    GtkWidget* fullscreen_ = nullptr;
};
