// korvelant-cli: the headless companion of the contest module. Every command works on the data
// directory, which is the working directory.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "base/dialogs.h"
#include "tools/cli.h"

namespace korvelant::cli {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

namespace {

int Help() {
  auto commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  std::printf("korvelant-cli: the contest module of Korvelant without windows.\n");
  std::printf("The data directory is the working directory. Questions of the module are\n");
  std::printf("answered No, or Yes with --yes.\n\nCommands:\n");
  for (const auto& c : commands) std::printf("%s\n", c.usage.c_str());
  return 0;
}

}  // namespace
}  // namespace korvelant::cli

int main(int argc, char** argv) {
  using namespace korvelant::cli;
  std::vector<std::string> args(argv + 1, argv + argc);
  // "--yes" anywhere answers the module's questions with Yes; without it they are answered No.
  bool yes = false;
  for (auto it = args.begin(); it != args.end();) {
    if (*it == "--yes") {
      yes = true;
      it = args.erase(it);
    } else {
      ++it;
    }
  }
  korvelant::ConsoleDialogs dialogs(stderr, yes);
  korvelant::ScopedDialogs dialogs_scope(&dialogs);
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") return Help();
  for (const auto& c : Commands()) {
    if (c.name == args[0]) {
      args.erase(args.begin());
      return c.run(args);
    }
  }
  std::fprintf(stderr, "korvelant-cli: unknown command \"%s\"; \"korvelant-cli help\" lists them\n",
               args[0].c_str());
  return 2;
}
