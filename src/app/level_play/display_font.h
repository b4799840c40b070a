#pragma once

#include <string>

namespace Game::App {

// The display face's installed file and face index. Kept apart from the label code: the toolkit's
// font_files.h and text.h each declare an rt::FontFace, so no file can include both.
struct FontFile {
    std::string path;
    int faceIndex = 0;
};
FontFile DisplayFontFile();

}  // namespace Game::App
