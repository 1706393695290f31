// TempFolder.cpp - mkdtemp and a recursive removal.

#include "tests/launcher/TempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

// Makes a uniquely named folder under the system's temporary directory, deletes it with its
// contents on destruction, and writes and reads whole files as raw bytes. mkdtemp fills in the X's
// in place, hence the writable, null-terminated copy of the name.
TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "launcher-test.XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (!mkdtemp(name.data())) throw std::runtime_error("mkdtemp failed");
    path_ = name.data();
}

TempFolder::~TempFolder() {
    // The error code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}
