/*
 * Maps asset paths from game data to files under one root folder and reads them whole. Existence
 * checks and reads both go through Resolve, which checks the text of the path first and then where
 * the file really lies once links are followed. A refused path throws AssetPathError, while a
 * well-formed path to a missing file resolves normally and is dealt with by the caller.
 */
#include "platform/framework/asset_store.h"

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>

namespace rt {

namespace {

constexpr std::string_view kAssetPrefix = "Assets/";

[[noreturn]] void Refuse(std::string_view assetPath, std::string_view why) {
    // A NUL would cut the message short where it is read as a C string.
    std::string shown;
    for (char c : assetPath) shown += c == '\0' ? std::string_view("\\0") : std::string_view(&c, 1);
    throw AssetPathError(fmt::format("asset path \"{0}\" refused: {1}", shown, why));
}

std::filesystem::path ProgramDirectory() {
    std::error_code error;
    // Linux exposes the running program as this link. On failure the result is an empty path,
    // which makes the caller's candidate relative to the working directory.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : self.parent_path();
}

bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& root) {
    // Compares whole path components, not characters, so a root "/a/assets" does not match
    // "/a/assets2/x". The root itself counts as within.
    auto [rootEnd, pathIt] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    return rootEnd == root.end();
}

}  // namespace

AssetStore::AssetStore(std::filesystem::path root) : root_(std::move(root)) {
    std::error_code error;
    // Links in the root are resolved here because Resolve compares this path with resolved file
    // paths; a root reached through a link would otherwise never match.
    canonicalRoot_ = std::filesystem::weakly_canonical(root_, error);
    if (error) canonicalRoot_ = root_.lexically_normal();
}

std::filesystem::path AssetStore::FindDefaultRoot() {
    std::filesystem::path besideProgram = ProgramDirectory() / "assets";
    if (std::filesystem::is_directory(besideProgram / "Game")) return besideProgram;
#ifdef BUSGAME_SOURCE_ASSETS_DIR
    std::filesystem::path sourceTree = BUSGAME_SOURCE_ASSETS_DIR;
    if (std::filesystem::is_directory(sourceTree / "Game")) return sourceTree;
#endif
    return {};
}

std::filesystem::path AssetStore::Resolve(std::string_view assetPath) const {
    if (assetPath.substr(0, kAssetPrefix.size()) != kAssetPrefix)
        Refuse(assetPath, "it must start with \"Assets/\"");
    if (assetPath.find('\\') != std::string_view::npos || assetPath.find('\0') != std::string_view::npos) {
        Refuse(assetPath, "it holds a backslash or a NUL");
    }
    std::string_view rest = assetPath.substr(kAssetPrefix.size());
    std::filesystem::path relative;
    // Takes one segment per turn: "Assets/Game/a.txt" yields "Game", then "a.txt". A trailing or
    // doubled slash, or "Assets/" alone, leaves an empty segment and is refused.
    while (true) {
        size_t slash = rest.find('/');
        std::string_view segment = rest.substr(0, slash);
        if (segment.empty() || segment == "." || segment == "..") {
            Refuse(assetPath, "every part between slashes must be a plain name");
        }
        relative /= std::string(segment);
        if (slash == std::string_view::npos) break;
        rest = rest.substr(slash + 1);
    }
    std::filesystem::path file = root_ / relative;
    // A link inside the store may not lead out of it.
    std::error_code error;
    // The weak form accepts a path whose last parts do not exist, so a missing file still
    // resolves.
    std::filesystem::path real = std::filesystem::weakly_canonical(file, error);
    if (!error && !IsWithin(real, canonicalRoot_)) Refuse(assetPath, "it leads outside the asset store");
    return file;
}

bool AssetStore::Exists(std::string_view assetPath) const {
    std::error_code error;
    // A missing file or a folder gives false, but a malformed path still throws from Resolve.
    return std::filesystem::is_regular_file(Resolve(assetPath), error);
}

std::string AssetStore::ReadAll(std::string_view assetPath) const {
    std::filesystem::path file = Resolve(assetPath);
    std::error_code error;
    // A folder opens as a stream on Linux and reads as nothing.
    std::ifstream in;
    if (std::filesystem::is_regular_file(file, error)) in.open(file, std::ios::binary);
    if (!in.is_open())
        throw std::runtime_error(fmt::format("cannot read asset \"{0}\" ({1})", assetPath, file.string()));
    std::ostringstream contents;
    // For an empty file this sets the fail flag on the output stream, not on the input, so the
    // result is an empty string and not an error.
    contents << in.rdbuf();
    if (in.bad())
        throw std::runtime_error(fmt::format("cannot read asset \"{0}\" ({1})", assetPath, file.string()));
    return contents.str();
}

}  // namespace rt
