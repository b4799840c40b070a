/*
 * Turns a JSON file of cities into CityStyle records. ReadCities checks the file and its list,
 * then gives Text and Colour a location string for each city, and both look fields up through
 * Member, so an error says where it arose. The first fault throws, so a partial list is never
 * returned.
 */
#include "cities.h"

#include <fmt/format.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace ui_sprites {

namespace {

// Returns a reference into `object`, which must outlive it. find also gives end() for a value that
// is not an object, so that case is reported as a missing member.
const nlohmann::json& Member(const nlohmann::json& object, const char* name, const std::string& where) {
    auto it = object.find(name);
    if (it == object.end()) throw std::runtime_error(fmt::format("{0}: \"{1}\" is missing", where, name));
    return *it;
}

std::string Text(const nlohmann::json& object, const char* name, const std::string& where) {
    const nlohmann::json& value = Member(object, name, where);
    if (!value.is_string())
        throw std::runtime_error(fmt::format("{0}: \"{1}\" is not a string", where, name));
    return value.get<std::string>();
}

Rgba Colour(const nlohmann::json& colours, const char* name, const std::string& where) {
    std::string hex = Text(colours, name, where + ".colors");
    try {
        return ParseHex(hex.c_str());
    } catch (const std::invalid_argument& e) {
        // Rethrown as runtime_error, so callers have one type to catch, with the colour's place
        // added.
        throw std::runtime_error(fmt::format("{0}.colors.{1}: {2}", where, name, e.what()));
    }
}

}  // namespace

std::vector<CityStyle> ReadCities(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(fmt::format("cannot read \"{0}\"", file.string()));
    // With false, a syntax error gives a discarded value instead of an exception.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) throw std::runtime_error(fmt::format("\"{0}\" is not JSON", file.string()));
    const nlohmann::json& cities = Member(document, "cities", file.string());
    if (!cities.is_array() || cities.empty())
        throw std::runtime_error(fmt::format("{0}: \"cities\" must be a list of cities", file.string()));
    std::vector<CityStyle> styles;
    for (std::size_t i = 0; i < cities.size(); ++i) {
        std::string where = fmt::format("{0}: cities[{1}]", file.string(), i);
        const nlohmann::json& city = cities[i];
        const nlohmann::json& colours = Member(city, "colors", where);
        // Braces evaluate left to right, so the first bad field in this order is reported.
        // "emblem" is read twice: the city's own is text, the one under "colors" a colour.
        styles.push_back(CityStyle{Text(city, "name", where), Text(city, "emblem", where),
                                   Colour(colours, "field", where), Colour(colours, "band", where),
                                   Colour(colours, "emblem", where), Colour(colours, "detail", where),
                                   Colour(colours, "accent", where)});
    }
    return styles;
}

}  // namespace ui_sprites
