#pragma once

#include <string>

#include "platform/framework/assets/setting_asset.h"

namespace Game {

// The attribution service's identifiers, "Setting/ReportSetting.asset". The developer keys are secrets
// of the studio's analytics account: they are handed to the service and nowhere else, so this record
// has no way to be printed or formatted, and nothing logs or writes its fields.
class ReportSetting : public rt::SettingAsset {
public:
    const std::string& AttributionDevKeyIOS() const { return attributionDevKeyIOS; }
    // The only key the game uses.
    const std::string& AttributionDevKeyAndroid() const { return attributionDevKeyAndroid; }
    // The iOS store's application id.
    const std::string& AttributionIosAppId() const { return attributionIosAppId; }

    template <class Visitor>
    void VisitFields(Visitor& v) {
        v.Field("attributionDevKeyIOS", attributionDevKeyIOS);
        v.Field("attributionDevKeyAndroid", attributionDevKeyAndroid);
        v.Field("attributionIosAppId", attributionIosAppId);
    }

private:
    std::string attributionDevKeyIOS;
    std::string attributionDevKeyAndroid;
    std::string attributionIosAppId;
};

}  // namespace Game
