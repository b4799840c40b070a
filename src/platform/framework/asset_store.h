#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

// An asset path that is malformed or would leave the asset store. Asset names come from data (scenes
// and settings name passengers, cars and sprites), so every path is checked before anything is opened.
class AssetPathError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder the game reads its assets from. Asset paths are written as in the game's data,
// "Assets/Game/Setting/GameSetting.asset", and map to <root>/Game/Setting/GameSetting.asset.
class AssetStore {
public:
    // `root` is the folder that holds "Game/" (the repository's assets/ folder).
    explicit AssetStore(std::filesystem::path root);

    // The store beside the program (<dir of program>/assets), else the source tree's, else empty.
    static std::filesystem::path FindDefaultRoot();

    const std::filesystem::path& root() const { return root_; }

    // The file an asset path names. Throws AssetPathError when the path does not start with "Assets/",
    // has an empty, "." or ".." segment, a backslash or a NUL, or reaches outside the root through a
    // symbolic link.
    std::filesystem::path Resolve(std::string_view assetPath) const;

    bool Exists(std::string_view assetPath) const;
    // The whole file; throws std::runtime_error naming the path when it cannot be read.
    std::string ReadAll(std::string_view assetPath) const;

private:
    std::filesystem::path root_;
    std::filesystem::path canonicalRoot_;
};

}  // namespace rt
