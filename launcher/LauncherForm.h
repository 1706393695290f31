// LauncherForm.h - the launcher's form without its window: the config
// document, its first render element and the values of the Resolution list
// and the Fullscreen check box. The window (Form1) shows these values and
// calls Load once and Save when "Play Quorvane !" is pressed.

#pragma once

#include <string>

#include <xercesc/dom/DOMElement.hpp>

#include "launcher/ConfigDocument.h"
#include "launcher/Resolutions.h"

class LauncherForm {
public:
    // Relative to the working folder, as the game reads it.
    static constexpr const char* kConfigName = "data\\config.xml";

    explicit LauncherForm(std::string configName = kConfigName);

    // Reads the configuration into resolution and fullscreen. Throws
    // LauncherError when the file does not load, has no render element, or
    // that element lacks width or fullscreen.
    void Load();

    // Writes resolution and fullscreen into the render element and saves the
    // whole document. Throws LauncherError when a size is selected and the
    // element has no height, or the file cannot be saved; the file on disk is
    // then as it was.
    void Save();

    int resolution = kNoResolution;   // selected index of Resolution
    int fullscreen = 0;               // Fullscreen: 0 not ticked, 1 ticked

private:
    std::string configName_;
    ConfigDocument document_;
    xercesc::DOMElement* render_ = nullptr;
};
