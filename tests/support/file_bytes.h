#pragma once
// Whole files as byte strings, and the permission changes the tests need. Failures throw
// std::runtime_error so that a broken fixture can never pass for a result.
#include <string>

namespace torvena::test {

// Writes `bytes` as the whole content of `path`, creating or emptying it.
void writeFile(const std::string& path, const std::string& bytes);
// The whole content of `path`.
std::string readFile(const std::string& path);
bool fileExists(const std::string& path);

// Takes away every write bit (owner, group, others) of a file or folder.
void removeWriteBits(const std::string& path);

} // namespace torvena::test
