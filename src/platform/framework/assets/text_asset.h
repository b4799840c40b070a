#pragma once

#include <string>
#include <string_view>

#include "platform/framework/assets/asset.h"

namespace rt {

// Any file as it stands in the asset store: tables, shaders, plain text.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string contents) : contents_(std::move(contents)) {}

    static const AssetType& Type();

    // The raw file, byte for byte.
    std::string_view bytes() const { return contents_; }
    // The same bytes, read as UTF-8 text.
    const std::string& text() const { return contents_; }

private:
    std::string contents_;
};

}  // namespace rt
