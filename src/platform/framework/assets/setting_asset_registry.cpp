/*
 * Keeps a table from type names to factories and uses it to build setting records from JSON text.
 * Read parses the text, looks up the name in its "$type" member and hands the whole document to
 * the matching factory. A class must be registered before a file naming it is read, or the name is
 * reported as unknown.
 */
#include "platform/framework/assets/setting_asset_registry.h"

#include <fmt/format.h>

#include <map>
#include <stdexcept>

#include "platform/engine/type_name.h"

namespace rt {

namespace {

constexpr const char* kTypeMember = "$type";

struct Registration {
    const std::type_info* type;
    std::unique_ptr<SettingAsset> (*factory)(const nlohmann::json&, std::string_view);
};

// Built on first use, so registering works even during static initialisation. The transparent
// comparison allows lookups without building a std::string.
std::map<std::string, Registration, std::less<>>& Registrations() {
    static std::map<std::string, Registration, std::less<>> registrations;
    return registrations;
}

}  // namespace

void SettingAssetRegistry::Add(std::string typeName, const std::type_info& type, Factory factory) {
    // An existing entry is left as it is, so the first registration stays. The types are compared
    // by value, because one type may have several type_info objects.
    auto [it, added] = Registrations().try_emplace(std::move(typeName), Registration{&type, factory});
    if (!added && *it->second.type != type) {
        throw std::logic_error(fmt::format("setting type \"{0}\" is already registered for {1}", it->first,
                                           TypeName(*it->second.type)));
    }
}

std::unique_ptr<SettingAsset> SettingAssetRegistry::Read(std::string_view text, std::string_view file) {
    nlohmann::json document;
    ParseRecordText(text, file, document);
    auto member = document.find(kTypeMember);
    // A null "$type" is reported as missing, not as a wrong type.
    if (member == document.end() || member->is_null()) {
        throw RecordFormatError(
            fmt::format("{0}: field '{1}': missing; a setting asset names its type", file, kTypeMember));
    }
    if (!member->is_string()) {
        throw RecordFormatError(fmt::format("{0}: field '{1}': expected a string, found {2}", file,
                                            kTypeMember, member->type_name()));
    }
    const auto& typeName = member->get_ref<const std::string&>();
    auto registration = Registrations().find(typeName);
    if (registration == Registrations().end()) {
        throw RecordFormatError(
            fmt::format("{0}: field '{1}': unknown setting type \"{2}\"", file, kTypeMember, typeName));
    }
    return registration->second.factory(document, file);
}

}  // namespace rt
