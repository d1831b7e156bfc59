/*
 * Returns each test path as the string the KV_TEST_* macros fix at build time.
 */
#include "test_paths.h"

namespace korvelant::test {

const char* DataDirectory() { return KV_TEST_DATA_DIRECTORY; }
const char* CliProgram() { return KV_TEST_CLI_PROGRAM; }
const char* ScreenshotDirectory() { return KV_TEST_SCREENSHOT_DIRECTORY; }

}  // namespace korvelant::test
