/*
 * Answers questions about the running application from values worked out on first use and then
 * cached in class-wide optionals. The data folder comes from the environment and is created on the
 * way; the device identifier is a hash of the machine id. Setters fill the same optionals, so a
 * value set before the first question means the default is never worked out.
 */
#include "platform/app_facts/application.h"

#include <fmt/format.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "platform/app_facts/app_facts_test_reset.h"
#include "platform/app_facts/sha256.h"

#ifndef BUSGAME_VERSION
#error "BUSGAME_VERSION is set by the build from the project's version"
#endif

namespace rt {

std::optional<std::filesystem::path> Application::dataPath;
std::optional<std::string> Application::deviceIdentifier;
bool Application::editor = false;

namespace {

// The prefs-folder convention: <data home>/<organisation>/<application>.
constexpr std::string_view kOrganisation = "BusGame";
constexpr std::string_view kApplicationFolder = "CityBus";

std::filesystem::path CreateFolder(const std::filesystem::path& folder) {
    // An existing folder is not an error here. The extra directory check catches a path that
    // exists as something else, for which `error` may be clear.
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error || !std::filesystem::is_directory(folder)) {
        throw std::runtime_error(fmt::format("cannot create the data folder {0}: {1}", folder.string(),
                                             error ? error.message() : "not a folder"));
    }
    return folder;
}

std::filesystem::path DefaultDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // An empty or relative value fails is_absolute and falls through to HOME, so the data never
    // depends on the working directory.
    if (xdg != nullptr && std::filesystem::path(xdg).is_absolute()) return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == '\0') {
        throw std::runtime_error("no data folder: neither XDG_DATA_HOME nor HOME is set");
    }
    return std::filesystem::path(home) / ".local" / "share";
}

// The first non-empty machine id, without its trailing newline; empty when there is none.
std::string ReadMachineId() {
    constexpr std::array<const char*, 2> kCandidates = {"/etc/machine-id", "/var/lib/dbus/machine-id"};
    for (const char* candidate : kCandidates) {
        std::ifstream file(candidate, std::ios::binary);
        if (!file) continue;
        std::string id{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        // For "ab12\n" `end` is 3 and the erase starts at 4, leaving "ab12". A file of only
        // whitespace becomes empty, and the next candidate is tried.
        const auto end = id.find_last_not_of(" \t\r\n");
        id.erase(end == std::string::npos ? 0 : end + 1);
        if (!id.empty()) return id;
    }
    return {};
}

}  // namespace

const std::filesystem::path& Application::persistentDataPath() {
    // If CreateFolder throws, `dataPath` stays empty, so the next call tries again.
    if (!dataPath) dataPath = CreateFolder(DefaultDataHome() / kOrganisation / kApplicationFolder);
    return *dataPath;
}

void Application::SetPersistentDataPath(const std::filesystem::path& folder) {
    // The assignment happens only after the folder exists; on a throw the earlier path stays in
    // use.
    dataPath = CreateFolder(folder);
}

const std::string& Application::deviceUniqueIdentifier() {
    if (!deviceIdentifier) deviceIdentifier = DeriveDeviceIdentifier(ReadMachineId());
    return *deviceIdentifier;
}

void Application::SetDeviceUniqueIdentifier(std::string identifier) {
    deviceIdentifier = std::move(identifier);
}

std::string Application::DeriveDeviceIdentifier(std::string_view machineId) {
    return Sha256Hex(fmt::format("{0}:{1}", identifier(), machineId));
}

std::string_view Application::version() {
    return BUSGAME_VERSION;
}

void ResetApplicationForTests() {
    Application::dataPath.reset();
    Application::deviceIdentifier.reset();
    Application::editor = false;
}

}  // namespace rt
