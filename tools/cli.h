// The command groups of korvelant-cli. Each tools/*.cc file registers its commands with a
// static CliRegistration; main() dispatches on the first argument.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace korvelant::cli {

// A command receives its arguments without the command name and returns the exit status.
using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct Command {
  std::string name;   // first word on the command line, e.g. "isam"
  std::string usage;  // one or more lines shown by "korvelant-cli help"
  CommandFn run;
};

std::vector<Command>& Commands();

struct CliRegistration {
  explicit CliRegistration(Command c) { Commands().push_back(std::move(c)); }
};

}  // namespace korvelant::cli
