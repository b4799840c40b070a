/*
 * Checks where the game keeps its data folder and how it identifies the device. Both values can be
 * set by hand, and such a setting lasts until the reset that the fixture runs around each test.
 * The folder tests point HOME and XDG_DATA_HOME into a temporary folder, so the lookup starts from
 * known values and what it creates can be inspected on disk. The identifier tests compare what the
 * running machine reports with what the derivation gives for its machine id.
 */
#include "platform/app_facts/application.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/app_facts/app_facts_test_reset.h"
#include "support/temp_folder.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// Sets or unsets an environment variable for one scope and puts the old value back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name(name) {
        // Copied into a string at once, because the setenv or unsetenv below may invalidate the
        // pointer that getenv returned.
        if (const char* old = std::getenv(name)) previous = old;
        if (value) {
            setenv(name, value->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    ~ScopedEnv() {
        // An empty optional means the variable did not exist before, so it is removed again rather
        // than left set to an empty value.
        if (previous) {
            setenv(name, previous->c_str(), 1);
        } else {
            unsetenv(name);
        }
    }

private:
    // Only the pointer is kept and the destructor reads it again, so the name must outlive the
    // scope; the tests pass string literals.
    const char* name;
    std::optional<std::string> previous;
};

class ApplicationTest : public ::testing::Test {
protected:
    void SetUp() override { ResetApplicationForTests(); }
    void TearDown() override { ResetApplicationForTests(); }

    test::TempFolder folder;
    // Bound to the folder's own path, so it has to be declared after folder, which is constructed
    // first.
    const fs::path& root = folder.path();
};

TEST_F(ApplicationTest, DefaultDataFolderFollowsXdgThenHomeAndIsCreated) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const fs::path home = root / "home";
    const Case cases[] = {
        {"absolute XDG_DATA_HOME", (root / "xdg").string(), root / "xdg" / "BusGame" / "CityBus"},
        {"relative XDG_DATA_HOME is ignored", "relative/data", home / ".local/share/BusGame/CityBus"},
        {"no XDG_DATA_HOME", std::nullopt, home / ".local/share/BusGame/CityBus"},
    };
    ScopedEnv homeEnv("HOME", home.string());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset, a path remembered from the previous row could answer for this one.
        // The environment is set afterwards, and xdgEnv restores it at the end of each pass.
        ResetApplicationForTests();
        ScopedEnv xdgEnv("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Application::persistentDataPath(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

TEST_F(ApplicationTest, NoDataHomeAtAllFails) {
    ScopedEnv homeEnv("HOME", std::nullopt);
    ScopedEnv xdgEnv("XDG_DATA_HOME", std::nullopt);
    EXPECT_THROW(Application::persistentDataPath(), std::runtime_error);
}

TEST_F(ApplicationTest, SetPersistentDataPathCreatesTheFolderAndWins) {
    ScopedEnv xdgEnv("XDG_DATA_HOME", (root / "xdg").string());
    const fs::path folder = root / "given" / "nested";
    Application::SetPersistentDataPath(folder);
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_EQ(Application::persistentDataPath(), folder);
    // XDG_DATA_HOME names a valid absolute path here, and looking up the default would create a
    // folder below it, so its absence shows that the given path short-circuited the lookup.
    EXPECT_FALSE(fs::exists(root / "xdg")) << "the default is never consulted";
}

TEST_F(ApplicationTest, AFolderThatCannotBeCreatedIsNamedInTheError) {
    const fs::path blocker = root / "a-file";
    // The temporary stream closes at the end of the statement, leaving a regular file. No folder
    // can be created beneath a file, whatever rights the test runs with.
    std::ofstream(blocker) << "x";
    try {
        Application::SetPersistentDataPath(blocker / "save");
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find((blocker / "save").string()), std::string::npos) << e.what();
    }
}

// A file that cannot be opened yields an empty string, which the caller takes as having no machine
// id. Trailing whitespace goes, so the line break at the end does not become part of the id.
std::string ReadTrimmed(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
    return text;
}

TEST_F(ApplicationTest, DeviceIdentifierIsStableHexAndHidesTheMachineId) {
    const std::string first = Application::deviceUniqueIdentifier();
    ResetApplicationForTests();
    EXPECT_EQ(Application::deviceUniqueIdentifier(), first) << "same machine, same game, same id";
    ASSERT_EQ(first.size(), 64u);
    for (char c : first) EXPECT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::isupper(c)) << c;

    const std::string machineId = ReadTrimmed("/etc/machine-id");
    // Skipping returns from the test here, but the stability and format checks above have already
    // run and need no machine id.
    if (machineId.empty()) GTEST_SKIP() << "this machine has no /etc/machine-id";
    EXPECT_EQ(first, Application::DeriveDeviceIdentifier(machineId));
    EXPECT_EQ(first.find(machineId), std::string::npos);
}

TEST_F(ApplicationTest, DerivedIdentifiersDifferPerMachine) {
    // The two ids differ in their last character only, f against e, so a derivation that ignored
    // the tail would fail.
    const std::string a = Application::DeriveDeviceIdentifier("0123456789abcdef0123456789abcdef");
    const std::string b = Application::DeriveDeviceIdentifier("0123456789abcdef0123456789abcdee");
    EXPECT_NE(a, b);
    EXPECT_EQ(a, Application::DeriveDeviceIdentifier("0123456789abcdef0123456789abcdef"));
    EXPECT_FALSE(Application::DeriveDeviceIdentifier("").empty()) << "a machine without an id still gets one";
}

TEST_F(ApplicationTest, AGivenDeviceIdentifierIsUsedAsIsUntilReset) {
    // Asked for before the override, so the test also shows that an identifier already handed out
    // does not block a later setting.
    const std::string derived = Application::deviceUniqueIdentifier();
    Application::SetDeviceUniqueIdentifier("test-device");
    EXPECT_EQ(Application::deviceUniqueIdentifier(), "test-device");
    ResetApplicationForTests();
    EXPECT_EQ(Application::deviceUniqueIdentifier(), derived);
}

}  // namespace
}  // namespace rt
