// ConfigDocument.h - the launcher's DOM document of data\config.xml over
// Xerces-C: load a file, find the first element of a tag, read and write
// attributes, save the whole document back. Nothing but the attributes
// written changes: every other element, attribute and comment is kept.

#pragma once

#include <optional>
#include <string>

#include <xercesc/dom/DOMDocument.hpp>
#include <xercesc/dom/DOMElement.hpp>

class ConfigDocument {
public:
    ConfigDocument();   // initialises Xerces for the document's lifetime
    ~ConfigDocument();
    ConfigDocument(const ConfigDocument&) = delete;
    ConfigDocument& operator=(const ConfigDocument&) = delete;

    // Reads and parses the file at path (file-system spelling), replacing any
    // document held before. Throws LauncherError naming displayName when the
    // file is missing, unreadable, too large or not well-formed XML.
    void Load(const std::string& path, const std::string& displayName);

    // The first element of this tag in document order; nullptr when there is
    // none or nothing is loaded.
    xercesc::DOMElement* FirstElement(const char* tag) const;

    // Writes the whole document to a temporary file beside path, then renames
    // it over path, so a failed save leaves the old file whole. Throws
    // LauncherError naming displayName.
    void Save(const std::string& path, const std::string& displayName) const;

private:
    xercesc::DOMDocument* document_ = nullptr;
};

// The text of the element's attribute, or nothing when it has none of that name.
std::optional<std::string> ReadAttribute(const xercesc::DOMElement& element, const char* name);

// Gives an attribute the element already has a new value; false, and nothing
// changed, when the element has no attribute of that name.
bool WriteAttribute(xercesc::DOMElement& element, const char* name, const std::string& value);
