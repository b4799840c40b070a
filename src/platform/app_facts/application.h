#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// Facts about the running application and the machine it runs on. Class-wide; main thread only.
// The command line fixes some of them before the game starts (--data-dir, --device-id,
// --editor-mode); tests put them back with ResetApplicationForTests (app_facts_test_reset.h).
class Application {
public:
    Application() = delete;

    // The per-application folder for files the game writes (the save, logs, the analytics log),
    // without a trailing separator. By default $XDG_DATA_HOME/BusGame/CityBus, or
    // ~/.local/share/BusGame/CityBus when XDG_DATA_HOME is unset or not absolute; created on first
    // use. Throws std::runtime_error naming the folder when it cannot be found or created.
    static const std::filesystem::path& persistentDataPath();
    // Uses `folder` instead (--data-dir, tests), creating it now. Throws std::runtime_error naming
    // the folder when it cannot be created.
    static void SetPersistentDataPath(const std::filesystem::path& folder);

    // An identifier stable for this machine and this game, never the machine's own id: 64
    // lowercase hex digits, DeriveDeviceIdentifier of /etc/machine-id (or /var/lib/dbus/machine-id).
    // A machine with neither file gets DeriveDeviceIdentifier(""), so the platform itself never
    // answers an empty identifier; only SetDeviceUniqueIdentifier("") does.
    static const std::string& deviceUniqueIdentifier();
    // Fixes the identifier as given (--device-id, tests); it is used as is, not derived.
    static void SetDeviceUniqueIdentifier(std::string identifier);
    // SHA-256 of identifier() + ":" + machineId, in lowercase hex. Hashing the application
    // identifier in keeps the result per game, and the machine id cannot be read back from it.
    static std::string DeriveDeviceIdentifier(std::string_view machineId);

    // The version of this build ("0.1.0"), from the project's version.
    static std::string_view version();
    // The application identifier, also the store page's id.
    static constexpr std::string_view identifier() { return "com.busgame.citybus"; }

    // The developer flag for running as if inside the authoring editor (--editor-mode): the save
    // file is then plain JSON text instead of scrambled bytes.
    static bool isEditor() { return editor; }
    static void SetEditor(bool isEditor) { editor = isEditor; }

private:
    friend void ResetApplicationForTests();

    static std::optional<std::filesystem::path> dataPath;
    static std::optional<std::string> deviceIdentifier;
    static bool editor;
};

}  // namespace rt
