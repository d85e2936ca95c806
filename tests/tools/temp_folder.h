#pragma once
// The tests' one temporary folder and the one way to read and write a file's bytes.
#include "support/file_bytes.h"
#include "support/temp_folder.h"

namespace torvena::tools_test {

using test::readFile;
using test::TempFolder;
using test::writeFile;

} // namespace torvena::tools_test
