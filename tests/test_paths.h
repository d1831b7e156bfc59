// Where the tests find their data, the command-line program and the folder for window pictures.
//
// The paths are compiled into one small library of their own (test_paths.cc), not into every
// test: a test object then holds no path of the checkout, and a second checkout of the same
// sources finds it in the compiler cache.
#pragma once

namespace korvelant::test {

const char* DataDirectory();        // tests/data of the source tree
const char* CliProgram();           // the built korvelant-cli
const char* ScreenshotDirectory();  // screenshots/ of the build tree

}  // namespace korvelant::test

#define KORVELANT_TEST_DATA (::korvelant::test::DataDirectory())
#define KORVELANT_CLI (::korvelant::test::CliProgram())
#define KORVELANT_SCREENSHOTS (::korvelant::test::ScreenshotDirectory())
