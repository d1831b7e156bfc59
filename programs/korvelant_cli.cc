// korvelant-cli: the headless companion of the contest module. Every command works on the data
// directory, which is the working directory.
#include <string>
#include <vector>

#include "tools/cli_support.h"

int main(int argc, char** argv) {
  return korvelant::cli::RunCommandLine(std::vector<std::string>(argv + 1, argv + argc),
                                        korvelant::cli::Streams{});
}
