// MessageBox.h - the launcher's message box with an OK button.

#pragma once

#include <string>

#include <gtk/gtk.h>

// The caption of every message box the launcher shows.
constexpr const char* kMessageCaption = "Launcher";

// Shows text in a modal box with an OK button and returns when it is
// pressed. In a run without a player (platform::IsHeadless) the text goes to
// standard error and the call returns at once.
void ShowMessage(GtkWindow* owner, const std::string& text);
