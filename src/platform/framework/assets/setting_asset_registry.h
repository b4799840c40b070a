#pragma once

#include <concepts>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/framework/assets/setting_asset.h"
#include "platform/json/record_io.h"

namespace rt {

template <class T>
concept SettingRecord = std::derived_from<T, SettingAsset> && std::default_initializable<T> && Record<T>;

// Maps the "$type" names written in setting files to record classes. Registration is explicit (the
// loaders of each kind register their classes before the first load) and idempotent; it is never
// undone. Main thread only.
class SettingAssetRegistry {
public:
    // Makes `typeName` build a T. Registering the same name for the same class again does nothing;
    // for another class it throws std::logic_error.
    template <SettingRecord T>
    static void Register(std::string typeName) {
        Add(std::move(typeName), typeid(T), [](const nlohmann::json& document, std::string_view file) {
            auto record = std::make_unique<T>();
            RecordReader reader(document, file);
            record->VisitFields(reader);
            return std::unique_ptr<SettingAsset>(std::move(record));
        });
    }

    // Builds the record that setting text names. Throws RecordFormatError naming `file` (and the
    // field) for text that is not a JSON object, a missing, non-string or unregistered "$type", and
    // a member of the wrong type.
    static std::unique_ptr<SettingAsset> Read(std::string_view text, std::string_view file);

private:
    using Factory = std::unique_ptr<SettingAsset> (*)(const nlohmann::json& document, std::string_view file);

    static void Add(std::string typeName, const std::type_info& type, Factory factory);
};

}  // namespace rt
