/*
 * Reads a stored value as text on top of the virtual value() lookup, and supplies the process-wide
 * registry, in which no key can be opened.
 */
#include "platform/registry.h"

namespace torvena {

std::string RegistryKey::readString(std::string_view name) const
{
    const std::optional<RegistryValue> stored = value(name);
    if (!stored)
        return {};
    if (stored->type != RegistryValueType::String && stored->type != RegistryValueType::ExpandString)
        throw RegistryError("Invalid data type for '" + std::string(name) + "'");
    const std::string& data = stored->data;
    // Without a zero byte find gives npos, and substr then takes the whole text.
    return data.substr(0, data.find('\0'));
}

std::unique_ptr<RegistryKey> EmptyRegistry::openKey(RegistryRoot, std::string_view) const { return nullptr; }

const Registry& processRegistry()
{
    static const EmptyRegistry registry;
    return registry;
}

} // namespace torvena
