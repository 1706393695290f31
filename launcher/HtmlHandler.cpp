// HtmlHandler.cpp - GIO's default application for text/html. GIO builds the
// handler's argument vector from its desktop entry and spawns it without a
// shell, so the page's path reaches it whole whatever it contains.

#include "launcher/HtmlHandler.h"

#include <sys/stat.h>

#include <gio/gio.h>

#include "launcher/LauncherError.h"

bool OpenInBrowser(const std::string& path) {
    struct stat info;
    if (stat(path.c_str(), &info) != 0) return false;

    GAppInfo* browser = g_app_info_get_default_for_type("text/html", FALSE);
    if (!browser) return false;

    GFile* page = g_file_new_for_path(path.c_str());
    GList* pages = g_list_append(nullptr, page);
    GError* error = nullptr;
    gboolean started = g_app_info_launch(browser, pages, nullptr, &error);
    std::string reason = error ? error->message : "unknown error";
    std::string name = g_app_info_get_name(browser) ? g_app_info_get_name(browser) : "the browser";
    if (error) g_error_free(error);
    g_list_free(pages);
    g_object_unref(page);
    g_object_unref(browser);

    if (!started) throw LauncherError("Couldn't start " + name + ": " + reason);
    return true;
}
