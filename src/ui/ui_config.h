#pragma once

#include <string>
#include <unordered_map>

#include "core/unique_id_generator.h"

namespace Game {

// The form registry: for each form type (a form class's id) the form asset's name and its depth
// (a UiDepth value). Entries are added once per form class, when its id is first drawn, and stay for
// the process.
class UIConfig {
public:
    struct UIAssetInfo {
        std::string assetName;  // without folder or extension: "BlackForm"
        int uiDepth = 0;
    };

    // Throws std::invalid_argument when `uniqueId` is registered already.
    static void RegisterForm(int uniqueId, const std::string& formAssetName, int depth);
    // "ErrorForm" and 1 with false when the form type is not registered.
    static bool GetUiAssetNameAndDepth(int formType, std::string& assetName, int& depth);

private:
    static std::unordered_map<int, UIAssetInfo>& uiAssetInfoDic();
};

// The class id of form class T, drawn and registered with its asset name and depth on first use. Form
// classes return it from their `UniqueId` accessor.
template <class T>
int RegisteredFormId(const char* formAssetName, int depth) {
    static const int id = [&] {
        const int drawn = ClassId<T>();
        UIConfig::RegisterForm(drawn, formAssetName, depth);
        return drawn;
    }();
    return id;
}

}  // namespace Game
