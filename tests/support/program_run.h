#pragma once

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace test {

struct ProgramRun {
    int exitCode = -1;   // -1 when the program did not exit normally
    std::string out;     // stdout
    std::string err;     // stderr
    std::string output;  // stdout, then stderr
};

// Runs the built program with `arguments` (shell words); `environment` prefixes the command
// (e.g. "env -u DISPLAY").
inline ProgramRun RunGame(const std::string& arguments, const std::string& environment = "") {
    TempFolder folder;
    const std::filesystem::path errFile = folder.path() / "stderr";
    const std::string command =
        environment + " " + std::string(BUSGAME_EXECUTABLE) + " " + arguments + " 2>" + errFile.string();
    ProgramRun result;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return result;
    std::array<char, 512> chunk{};
    while (fgets(chunk.data(), static_cast<int>(chunk.size()), pipe) != nullptr) result.out += chunk.data();
    const int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.err = ReadBytes(errFile);
    result.output = result.out + result.err;
    return result;
}

// The last line of `text`, without its newline.
inline std::string LastLine(const std::string& text) {
    std::string trimmed = text;
    while (!trimmed.empty() && trimmed.back() == '\n') trimmed.pop_back();
    return trimmed.substr(trimmed.rfind('\n') == std::string::npos ? 0 : trimmed.rfind('\n') + 1);
}

}  // namespace test
