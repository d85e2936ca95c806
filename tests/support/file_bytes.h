#pragma once
// Whole files as byte strings, and the permission changes the tests need: the one way every suite
// reads and writes its fixtures' and results' bytes. Failures throw std::runtime_error so that a
// broken fixture can never pass for a result.
#include <optional>
#include <string>

namespace torvena::test {

// Writes `bytes` as the whole content of `path`, creating or emptying it.
void writeFile(const std::string& path, const std::string& bytes);
// The whole content of `path`.
std::string readFile(const std::string& path);
// The whole content of `path`, or nothing when there is no file of that name; any other failure
// throws.
std::optional<std::string> readFileIfPresent(const std::string& path);
bool fileExists(const std::string& path);

// Takes away every write bit (owner, group, others) of a file or folder.
void removeWriteBits(const std::string& path);

} // namespace torvena::test
