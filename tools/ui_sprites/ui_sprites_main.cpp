// ui_sprites: draws the UI's sprites as PNGs into the asset store's UI/Sprites folder.
//
//   ui_sprites tools/ui_sprites/cities.json assets/Game/UI/Sprites [--contact-sheet sheet.png]
//
// Every shape is a signed distance field painted with a one-pixel anti-aliased edge, so the output is
// crisp at the 1080 x 1920 reference size (one texture pixel per UI unit) and at half of it. The run is
// deterministic: the same inputs give the same bytes, and the committed files are checked against a
// fresh run by the test "ui_sprites_match_committed".
//
// What it writes, for each sprite <Name>:
//   <Name>.png          straight-alpha RGBA8
//   <Name>.sprite.json  only for a nine-sliced sprite, read by the game's sprite loader:
//                       {"border": [left, bottom, right, top], "pixelsPerUnit": 1.0}
//                       border: texture pixels each edge keeps when the image is stretched;
//                       pixelsPerUnit: texture pixels per UI unit (both optional; defaults 0 and 1).
// Flags: Flag_1 ... Flag_N, one per city of cities.json (city 1 first); the names, emblems and colours
// of the cities live there.
// --contact-sheet also writes a picture of every sprite on mid-grey, for a person to judge (not an asset).

#include <stb/stb_image_write.h>

#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "cities.h"
#include "contact_sheet.h"
#include "flags.h"
#include "icons.h"
#include "platform/framework/assets/sprite_asset.h"
#include "platform/json/record_io.h"
#include "platform/rendering/gl/png_writer.h"
#include "widgets.h"

namespace {

void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    if (!out) throw std::runtime_error("cannot write \"" + file.string() + "\"");
}

void WriteSprite(const ui_sprites::UiSprite& sprite, const std::filesystem::path& folder) {
    const ui_sprites::Canvas& image = sprite.image;
    rt::WritePng((folder / (sprite.name + ".png")).string(), image.ToRgba8(), image.width(), image.height());
    if (sprite.border == glm::vec4(0)) return;
    rt::SpriteSlicing slicing;
    slicing.border = sprite.border;
    WriteText(folder / (sprite.name + ".sprite.json"), rt::WriteRecordText(slicing, 2));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--contact-sheet")) {
        std::cerr << "usage: ui_sprites CITIES_JSON OUTPUT_FOLDER [--contact-sheet FILE]\n";
        return 2;
    }
    try {
        // The strongest deflate level: the sprites are committed, so smaller files are worth the time.
        stbi_write_png_compression_level = 9;
        std::vector<ui_sprites::UiSprite> sprites = ui_sprites::DrawFlags(ui_sprites::ReadCities(argv[1]));
        for (auto* draw : {&ui_sprites::DrawIcons, &ui_sprites::DrawWidgets}) {
            for (ui_sprites::UiSprite& s : draw()) sprites.push_back(std::move(s));
        }
        std::filesystem::path folder = argv[2];
        std::filesystem::create_directories(folder);
        for (const ui_sprites::UiSprite& s : sprites) WriteSprite(s, folder);
        if (argc == 5) {
            ui_sprites::Canvas sheet = ui_sprites::ContactSheet(sprites);
            rt::WritePng(argv[4], sheet.ToRgba8(), sheet.width(), sheet.height());
        }
        std::cout << "wrote " << sprites.size() << " sprites to " << folder.string() << "\n";
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "ui_sprites: " << e.what() << "\n";
        return 1;
    }
}
