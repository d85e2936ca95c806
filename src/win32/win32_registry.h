#pragma once
// The Windows registry behind the toolkit-free face, read only. Key paths, value names and texts
// cross it in Windows-1250, like every text of the program; the registry itself keeps them in
// UTF-16.
#include "platform/registry.h"

namespace torvena {

// Opens keys with KEY_READ and reads values with RegQueryValueExW. A value of type REG_SZ or
// REG_EXPAND_SZ gives its text in Windows-1250, the stored zero included (a character the code
// page cannot hold becomes "?"; REG_EXPAND_SZ is not expanded); any other type gives its stored
// bytes as they are.
class Win32Registry final : public Registry {
public:
    std::unique_ptr<RegistryKey> openKey(RegistryRoot root, std::string_view path) const override;
};

} // namespace torvena
