// working_folder.h - a fresh temporary folder made the working folder for
// one test (the game reads data\ and writes debug.txt relative to it), with
// helpers to fill it.

#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

class WorkingFolder {
public:
    WorkingFolder() : previous(std::filesystem::current_path()) {
        char pattern[] = "/tmp/quorvane_game_XXXXXX";
        const char* made = mkdtemp(pattern);
        EXPECT_NE(made, nullptr);
        path = made ? made : "/tmp";
        std::filesystem::current_path(path);
    }
    ~WorkingFolder() {
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }

    // name is relative, with "/" separators; folders are made as needed.
    void Write(const std::string& name, const std::string& text) const {
        std::filesystem::path file = path / name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Copies a folder of the built game folder (models, textures, audio, data).
    void CopyFromGame(const std::string& folder) const {
        std::filesystem::copy(std::filesystem::path(GAME_DIR) / folder, path / folder,
                              std::filesystem::copy_options::recursive);
    }
    void Remove(const std::string& name) const { std::filesystem::remove(path / name); }

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path previous;
    std::filesystem::path path;
};
