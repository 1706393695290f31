/*
 * Creates the game folder's sub-folders up front, then writes files into them and keeps a list of
 * what was written. Text is turned into bytes and takes the binary path, and a file enters the
 * list only after its write succeeded. The disk work runs outside the lock, so threads wait for
 * each other only over the list.
 */
#include "assets/Output.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>

Output::Output(const std::string& gameDir, const std::string& fontDir) : gameDir(gameDir), fontDir(fontDir) {
    for (const char* sub : {"textures", "models", "audio", "data"}) {
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(gameDir) / sub, ec);
        if (ec) throw std::runtime_error("cannot create " + gameDir + "/" + sub + ": " + ec.message());
    }
}

void Output::Png(const std::string& relative, const Image& image, PngChannels channels) {
    WritePng(gameDir + "/" + relative, image, channels);
    Record(relative);
}

void Output::Text(const std::string& relative, const std::string& content) {
    Binary(relative, std::vector<unsigned char>(content.begin(), content.end()));
}

void Output::Binary(const std::string& relative, const std::vector<unsigned char>& bytes) {
    std::string path = gameDir + "/" + relative;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    out.close();
    // A failed open, write or closing flush leaves the stream in a failed state, so this one test
    // after close() covers all three.
    if (!out) throw std::runtime_error("cannot write " + path);
    Record(relative);
}

void Output::Record(const std::string& relative) {
    std::lock_guard<std::mutex> lock(mutex);
    written.push_back(relative);
}

std::vector<std::string> Output::Written() const {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<std::string> sorted = written;
    // Threads finish in any order; sorting a copy makes the result repeatable.
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}
