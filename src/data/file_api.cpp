/*
 * Fallback folder listing that empties the caller's list, then reports failure.
 */
#include "data/file_api.h"

#include "data/errors.h"

namespace torvena {

int FileApi::namesIn(const std::string&, std::vector<std::string>& out)
{
    out.clear();
    return io::FileNotFound;
}

} // namespace torvena
