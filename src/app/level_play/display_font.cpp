/*
 * Pairs the display face's file path with its index inside a font collection.
 */
#include "app/level_play/display_font.h"

#include "platform/ui/font_files.h"

namespace Game::App {

FontFile DisplayFontFile() {
    return FontFile{rt::FontFilePath(rt::FontFace::Display).string(), rt::FontCollectionIndex(rt::FontFace::Display)};
}

}  // namespace Game::App
