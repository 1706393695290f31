// Form1.cpp - the GTK window. Controls sit in a GtkFixed at the form's
// positions, converted from twips at 15 to a pixel; a style sheet lets the
// controls shrink to those sizes.

#include "launcher/Form1.h"

#include <cstdio>
#include <utility>

#include "launcher/HtmlHandler.h"
#include "launcher/LauncherError.h"
#include "launcher/MessageBox.h"
#include "launcher/ProgramStart.h"
#include "launcher/Resolutions.h"

namespace {

// The form's unit: 15 twips to a pixel at 96 dots per inch.
constexpr int Px(int twips) { return (twips + 7) / 15; }

constexpr int kClientWidth = 4695;
constexpr int kClientHeight = 3390;
constexpr int kPictureWidth = 160;    // Image1, stored with the form
constexpr int kPictureHeight = 200;
// A picture file larger than this is not ours; it is not decoded.
constexpr int kLargestPicture = 4096;

constexpr const char* kNoBrowser = "Couldn't find your webbrower";

// Lets buttons, the list and the check box shrink to the form's sizes.
constexpr const char* kStyle =
    "#Form1 * { font-size: 8pt; }"
    "#Form1 button { min-height: 0; min-width: 0; padding: 0 4px; }"
    "#Form1 checkbutton { min-height: 0; padding: 0; }"
    "#Form1 check { min-height: 11px; min-width: 11px; margin: 0 4px 0 0; }"
    "#Form1 combobox button { padding: 0 2px 0 4px; }"
    "#Form1 combobox arrow { min-height: 8px; min-width: 8px; }";

void Place(GtkWidget* fixed, GtkWidget* widget, const char* name, int left, int top, int width,
           int height) {
    gtk_widget_set_name(widget, name);
    gtk_widget_set_size_request(widget, Px(width), Px(height));
    gtk_fixed_put(GTK_FIXED(fixed), widget, Px(left), Px(top));
}

// Image1: launcher.png beside the binary; without it the picture box stays
// empty.
GtkWidget* LoadPicture(const std::string& ownFolder) {
    std::string path = ownFolder + "/launcher.png";
    int width = 0;
    int height = 0;
    if (!gdk_pixbuf_get_file_info(path.c_str(), &width, &height)) return nullptr;
    if (width <= 0 || height <= 0 || width > kLargestPicture || height > kLargestPicture) {
        std::fprintf(stderr, "Launcher: %s is %d x %d, not a picture for the form\n", path.c_str(),
                     width, height);
        return nullptr;
    }
    GError* error = nullptr;
    GdkPixbuf* picture =
        gdk_pixbuf_new_from_file_at_scale(path.c_str(), kPictureWidth, kPictureHeight, FALSE, &error);
    if (!picture) {
        std::fprintf(stderr, "Launcher: %s: %s\n", path.c_str(), error ? error->message : "unreadable");
        if (error) g_error_free(error);
        return nullptr;
    }
    GtkWidget* image = gtk_image_new_from_pixbuf(picture);
    g_object_unref(picture);
    return image;
}

}  // namespace

Form1::Form1(LauncherForm& form, std::string ownFolder)
    : form_(form), ownFolder_(std::move(ownFolder)) {
    GtkCssProvider* style = gtk_css_provider_new();
    gtk_css_provider_load_from_data(style, kStyle, -1, nullptr);
    gtk_style_context_add_provider_for_screen(gdk_screen_get_default(), GTK_STYLE_PROVIDER(style),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(style);

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_widget_set_name(window_, "Form1");
    gtk_window_set_title(GTK_WINDOW(window_), "Quorvane Launcher");
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    g_signal_connect(window_, "destroy", G_CALLBACK(Closed), this);

    GtkWidget* fixed = gtk_fixed_new();
    gtk_widget_set_size_request(fixed, Px(kClientWidth), Px(kClientHeight));
    gtk_container_add(GTK_CONTAINER(window_), fixed);

    // Drawn first, so that the list and the check box lie on top of it.
    GtkWidget* settings = gtk_frame_new("Video Settings");
    Place(fixed, settings, "Settings", 2760, 240, 1815, 1695);

    GtkWidget* picture = gtk_fixed_new();
    Place(fixed, picture, "Picture1", 150, 200, 2415, 3015);
    if (GtkWidget* image = LoadPicture(ownFolder_)) {
        gtk_widget_set_name(image, "Image1");
        gtk_widget_set_size_request(image, kPictureWidth, kPictureHeight);
        gtk_fixed_put(GTK_FIXED(picture), image, 0, 0);
    }

    resolution_ = gtk_combo_box_text_new();
    for (const Resolution& size : kResolutions) {
        gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(resolution_), size.entryText);
    }
    gtk_combo_box_set_active(GTK_COMBO_BOX(resolution_), form_.resolution);
    Place(fixed, resolution_, "Resolution", 2880, 600, 1455, 315);

    fullscreen_ = gtk_check_button_new_with_label("Fullscreen");
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(fullscreen_), form_.fullscreen == 1);
    Place(fixed, fullscreen_, "Fullscreen", 2880, 1080, 1455, 195);

    GtkWidget* readMe = gtk_button_new_with_label("Read Me !");
    Place(fixed, readMe, "ReadMe", 2760, 2040, 1815, 375);
    g_signal_connect(readMe, "clicked", G_CALLBACK(ReadMeClicked), this);

    GtkWidget* save = gtk_button_new_with_label("Play Quorvane !");
    Place(fixed, save, "Save", 2760, 2520, 1815, 615);
    g_signal_connect(save, "clicked", G_CALLBACK(SaveClicked), this);

    // The form's tab order: Resolution, Fullscreen, Save, ReadMe (the
    // picture box and the frame take no focus here).
    GList* order = nullptr;
    order = g_list_append(order, resolution_);
    order = g_list_append(order, fullscreen_);
    order = g_list_append(order, save);
    order = g_list_append(order, readMe);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_container_set_focus_chain(GTK_CONTAINER(fixed), order);
    G_GNUC_END_IGNORE_DEPRECATIONS
    g_list_free(order);
    gtk_widget_grab_focus(resolution_);
}

int Form1::Run() {
    gtk_widget_show_all(window_);
    gtk_main();
    return status_;
}

void Form1::SaveClicked(GtkButton*, gpointer self) { static_cast<Form1*>(self)->Save(); }

void Form1::ReadMeClicked(GtkButton*, gpointer self) { static_cast<Form1*>(self)->ReadMe(); }

void Form1::Closed(GtkWidget*, gpointer self) {
    auto* form = static_cast<Form1*>(self);
    form->window_ = nullptr;
    form->End(form->status_);
}

void Form1::Save() {
    form_.resolution = gtk_combo_box_get_active(GTK_COMBO_BOX(resolution_));
    form_.fullscreen = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(fullscreen_)) ? 1 : 0;
    try {
        form_.Save();
        StartProgram(GameCommand(ownFolder_));
        End(0);
    } catch (const LauncherError& e) {
        ShowMessage(GTK_WINDOW(window_), e.what());
        End(1);
    }
}

void Form1::ReadMe() {
    try {
        if (!OpenInBrowser(ReadMePath(ownFolder_))) ShowMessage(GTK_WINDOW(window_), kNoBrowser);
    } catch (const LauncherError& e) {
        ShowMessage(GTK_WINDOW(window_), e.what());
        End(1);
    }
}

// The launcher ends at once: the window goes and the main loop returns.
void Form1::End(int status) {
    status_ = status;
    if (ended_) return;
    ended_ = true;
    if (window_) {
        GtkWidget* window = window_;
        window_ = nullptr;
        gtk_widget_destroy(window);
    }
    gtk_main_quit();
}
