#pragma once

#include <CLI/CLI.hpp>
#include <functional>
#include <string>
#include <vector>

namespace Game::App {

// Checks of single option values, each refusing with a short message that CLI11 puts after the
// option's name: "--seconds: must be a positive number of seconds, got -1".

// A finite decimal number that `accept` takes; else "<rule>, got <value>" (rule: "must be ...").
CLI::Validator NumberWhere(std::string rule, std::function<bool(double)> accept);
// A whole number from `min` to `max`; else "<rule>, got <value>".
CLI::Validator WholeNumberFrom(std::string rule, long long min, long long max);
// One of `words`; else "must be one of a, b or c, got <value>".
CLI::Validator OneOf(std::vector<std::string> words);
// Any text but the empty one, which would read as the option not given; else "must name a <what>,
// got ''".
CLI::Validator NotEmpty(std::string what);

// A folder that exists.
CLI::Validator ExistingFolder();
// A touch timeline file that can be read and holds at least one touch; else what is wrong with it
// (the file and line of a bad line).
CLI::Validator TouchTimelineFile();
// A folder, or nothing yet (it will be made); never a file.
CLI::Validator FolderOrNothing();
// A file path whose folder exists (the file itself may not yet).
CLI::Validator InExistingFolder();

}  // namespace Game::App
