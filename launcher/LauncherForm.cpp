// LauncherForm.cpp - loading the settings from the config file and saving
// them back.

#include "launcher/LauncherForm.h"

#include <optional>
#include <utility>

#include "launcher/LauncherError.h"
#include "launcher/Paths.h"

namespace {

// Moves two settings between the render element of the config file and the public fields
// resolution and fullscreen. Load must succeed before Save, because Save edits the element that
// Load found and then writes the whole document back. An attribute missing from that element is an
// error in both directions; none is added.
std::string Required(const xercesc::DOMElement& render, const char* name,
                     const std::string& configName) {
    std::optional<std::string> text = ReadAttribute(render, name);
    if (!text) {
        throw LauncherError("The render element of " + configName + " has no " + name +
                            " attribute");
    }
    return *text;
}

void Write(xercesc::DOMElement& render, const char* name, const std::string& value,
           const std::string& configName) {
    if (!WriteAttribute(render, name, value)) {
        throw LauncherError("The render element of " + configName + " has no " + name +
                            " attribute");
    }
}

}  // namespace

LauncherForm::LauncherForm(std::string configName) : configName_(std::move(configName)) {}

void LauncherForm::Load() {
    // Cleared first because loading frees the tree this pointer refers to. If the load throws, it
    // stays null and Save refuses to run.
    render_ = nullptr;
    resolution = kNoResolution;
    fullscreen = 0;

    document_.Load(FileSystemPath(configName_), configName_);
    render_ = document_.FirstElement("render");
    if (!render_) throw LauncherError(configName_ + " has no render element");

    // The height is never read: the width alone picks the size.
    std::string width = Required(*render_, "width", configName_);
    std::string fullscreenText = Required(*render_, "fullscreen", configName_);

    resolution = FindResolution(width.c_str());
    // Only the exact text "true" counts: "True" or "1" gives 0, and a later Save writes "false".
    fullscreen = fullscreenText == "true" ? 1 : 0;
}

void LauncherForm::Save() {
    if (!render_) throw LauncherError("Couldn't save " + configName_ + ": nothing is loaded");

    // An index outside the table, such as the -1 GTK reports for an empty selection, leaves the
    // width and height in the file as they were.
    if (resolution >= 0 && resolution < kResolutionCount) {
        const Resolution& size = kResolutions[resolution];
        Write(*render_, "width", std::to_string(size.width), configName_);
        Write(*render_, "height", std::to_string(size.height), configName_);
    }
    Write(*render_, "fullscreen", fullscreen == 1 ? "true" : "false", configName_);

    document_.Save(FileSystemPath(configName_), configName_);
}
