// Output.h - where the generator writes: the game folder with its
// textures/, models/, audio/ and data/ sub-folders, and the fonts it reads.
// Safe to use from several threads at once.

#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "assets/PngWriter.h"

class Output {
public:
    // Creates the sub-folders; throws std::runtime_error when it cannot.
    Output(const std::string& gameDir, const std::string& fontDir);

    // Paths relative to the game folder, with '/' separators.
    void Png(const std::string& relative, const Image& image, PngChannels channels);
    void Text(const std::string& relative, const std::string& content);
    void Binary(const std::string& relative, const std::vector<unsigned char>& bytes);

    // A font file of the DejaVu family, such as "DejaVuSans-Bold.ttf".
    std::string FontPath(const std::string& file) const { return fontDir + "/" + file; }

    // Every file written so far, sorted.
    std::vector<std::string> Written() const;

private:
    void Record(const std::string& relative);

    mutable std::mutex mutex;  // makers run on several threads
    std::string gameDir;
    std::string fontDir;
    std::vector<std::string> written;
};
