#pragma once

#include <filesystem>
#include <string_view>

namespace rt {

// The three type faces the UI draws with.
//  - Display: titles and numbers ("LEVEL 12", "+45", "NEXT"): Dosis ExtraBold, bold with rounded ends.
//  - Body: longer Latin text: DejaVu Sans.
//  - Cjk: Chinese text: WenQuanYi Micro Hei.
enum class FontFace { Display, Body, Cjk };

// The installed font file of `face`, found at its Debian path. Throws std::runtime_error naming the
// missing file and the Debian package that installs it.
std::filesystem::path FontFilePath(FontFace face);
// As above, looking under `systemRoot` instead of "/" (a test's scratch folder).
std::filesystem::path FontFilePath(FontFace face, const std::filesystem::path& systemRoot);

// The face's index inside its file: non-zero only for a collection (.ttc) holding several faces.
int FontCollectionIndex(FontFace face);

// The Debian package that installs `face`'s file ("fonts-dosis").
std::string_view FontPackage(FontFace face);

}  // namespace rt
