#pragma once

#include "platform/framework/assets/asset.h"

namespace rt {

// Base of setting records: designer-authored data stored as ".asset" files, JSON objects whose
// "$type" member names the record class registered with SettingAssetRegistry:
//
//     {"$type": "GameSetting", "maxLevelCount": 5}
//
// A record class is default-constructible with its documented defaults and declares its fields once
// with VisitFields (see platform/json/record_io.h); members the file leaves out keep the defaults.
class SettingAsset : public Asset {
public:
    // Every record class loads through this descriptor; the file's "$type" picks the class.
    static const AssetType& Type();

protected:
    SettingAsset() = default;
};

}  // namespace rt
