/*
 * Keeps registry keys in a map and hands out MemoryKey objects that read from it. Paths and names
 * are folded when stored and again when looked up, which makes lookups ignore ASCII case.
 */
#include "support/memory_registry.h"

namespace torvena {

namespace {

std::string folded(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return out;
}

class MemoryKey final : public RegistryKey {
public:
    MemoryKey(const std::map<std::string, RegistryValue>& values, std::shared_ptr<int> openKeys)
        : values_(values), openKeys_(std::move(openKeys))
    {
        ++*openKeys_;
    }
    ~MemoryKey() override { --*openKeys_; }

    std::optional<RegistryValue> value(std::string_view name) const override
    {
        const auto found = values_.find(folded(name));
        if (found == values_.end())
            return std::nullopt;
        return found->second;
    }

private:
    // Refers to the registry's own map, so the registry must outlive the key, and values set after
    // opening are seen through it.
    const std::map<std::string, RegistryValue>& values_;
    std::shared_ptr<int> openKeys_;
};

} // namespace

// The subscript creates an empty key, or leaves an existing one with its values.
void MemoryRegistry::addKey(RegistryRoot root, std::string_view path) { keys_[{root, folded(path)}]; }

void MemoryRegistry::setValue(RegistryRoot root, std::string_view path, std::string_view name, RegistryValue value)
{
    keys_[{root, folded(path)}][folded(name)] = std::move(value);
}

void MemoryRegistry::setString(RegistryRoot root, std::string_view path, std::string_view name,
                               std::string_view text)
{
    std::string data(text);
    data.push_back('\0');
    setValue(root, path, name, RegistryValue{RegistryValueType::String, std::move(data)});
}

std::unique_ptr<RegistryKey> MemoryRegistry::openKey(RegistryRoot root, std::string_view path) const
{
    const auto found = keys_.find({root, folded(path)});
    // Logged before the result is tested, so failed opens appear too, with the path spelled as the
    // caller gave it.
    openRequests_.push_back(OpenRequest{root, std::string(path), found != keys_.end()});
    if (found == keys_.end())
        return nullptr;
    return std::make_unique<MemoryKey>(found->second, openKeys_);
}

} // namespace torvena
