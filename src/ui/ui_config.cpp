/*
 * Keeps the form table behind one accessor, through which registration writes and lookup reads.
 */
#include "ui/ui_config.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Game {

std::unordered_map<int, UIConfig::UIAssetInfo>& UIConfig::uiAssetInfoDic() {
    // Built on first use, so a registration made during static initialization still finds a
    // constructed table.
    static std::unordered_map<int, UIAssetInfo> dic;
    return dic;
}

void UIConfig::RegisterForm(int uniqueId, const std::string& formAssetName, int depth) {
    // emplace leaves an existing entry untouched, so the first registration survives the throw.
    if (!uiAssetInfoDic().emplace(uniqueId, UIAssetInfo{formAssetName, depth}).second) {
        throw std::invalid_argument(
            fmt::format("An item with the same key has already been added. Key: {0}", uniqueId));
    }
}

bool UIConfig::GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth) {
    // Set before the lookup, so a failed one leaves no stale values in the outputs.
    assetName = "ErrorForm";
    depth = 1;
    auto it = uiAssetInfoDic().find(formType);
    if (it == uiAssetInfoDic().end()) return false;
    assetName = it->second.assetName;
    depth = it->second.uiDepth;
    return true;
}

}  // namespace Game
