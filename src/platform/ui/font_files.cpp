/*
 * Maps a font face to its installed file, its index in that file and the package that provides it.
 * The public functions look the face up through FileOf, and FontFilePath also checks that the file
 * exists.
 */
#include "platform/ui/font_files.h"

#include <fmt/format.h>

#include <stdexcept>
#include <system_error>

namespace rt {

namespace {

// The views point at string literals, so the view FontPackage returns stays valid for the whole
// run.
struct FaceFile {
    std::string_view description;  // for messages
    std::string_view path;         // absolute Debian path
    std::string_view package;
    int collectionIndex;
};

// Face 0 of wqy-microhei.ttc is the proportional "WenQuanYi Micro Hei"; face 1 is its mono variant.
constexpr FaceFile kDisplay{"display", "/usr/share/fonts/opentype/dosis/Dosis-ExtraBold.otf", "fonts-dosis",
                            0};
constexpr FaceFile kBody{"body", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "fonts-dejavu-core", 0};
constexpr FaceFile kCjk{"Chinese", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", "fonts-wqy-microhei", 0};

const FaceFile& FileOf(FontFace face) {
    switch (face) {
        case FontFace::Display:
            return kDisplay;
        case FontFace::Body:
            return kBody;
        case FontFace::Cjk:
            return kCjk;
    }
    // Reached only by a value outside the enum, such as a cast integer.
    throw std::invalid_argument(fmt::format("unknown font face {0}", static_cast<int>(face)));
}

}  // namespace

std::filesystem::path FontFilePath(FontFace face) {
    return FontFilePath(face, "/");
}

std::filesystem::path FontFilePath(FontFace face, const std::filesystem::path& systemRoot) {
    const FaceFile& file = FileOf(face);
    // Joining an absolute path would discard systemRoot, so the leading slash is dropped first:
    // "/tmp/x" gives "/tmp/x/usr/share/fonts/...".
    std::filesystem::path path = systemRoot / std::filesystem::path(file.path).relative_path();
    std::error_code error;
    // With an error code, a failed file query yields false and ends in the message below, not in a
    // filesystem_error.
    if (!std::filesystem::is_regular_file(path, error)) {
        throw std::runtime_error(
            fmt::format("the {0} font \"{1}\" is missing: install the Debian package {2}", file.description,
                        path.string(), file.package));
    }
    return path;
}

int FontCollectionIndex(FontFace face) {
    return FileOf(face).collectionIndex;
}

std::string_view FontPackage(FontFace face) {
    return FileOf(face).package;
}

}  // namespace rt
