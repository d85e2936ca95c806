#pragma once
// A registry held in memory, for tests: keys and values are put in by the test, and every open
// request is logged.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/registry.h"

namespace torvena {

class MemoryRegistry final : public Registry {
public:
    // Creates the key when it does not exist yet (its parent keys are not created).
    void addKey(RegistryRoot root, std::string_view path);
    // Creates the key when needed and sets the value.
    void setValue(RegistryRoot root, std::string_view path, std::string_view name, RegistryValue value);
    // A String value of the text followed by its zero byte, as the registry stores texts.
    void setString(RegistryRoot root, std::string_view path, std::string_view name, std::string_view text);

    std::unique_ptr<RegistryKey> openKey(RegistryRoot root, std::string_view path) const override;

    struct OpenRequest {
        RegistryRoot root;
        std::string path;
        bool opened;
        bool operator==(const OpenRequest&) const = default;
    };
    // Every openKey call so far, in order.
    const std::vector<OpenRequest>& openRequests() const { return openRequests_; }
    // How many opened keys have not been closed (destroyed) yet.
    int openKeyCount() const { return *openKeys_; }

private:
    using Values = std::map<std::string, RegistryValue>; // by folded name
    std::map<std::pair<RegistryRoot, std::string>, Values> keys_; // by root and folded path
    mutable std::vector<OpenRequest> openRequests_;
    std::shared_ptr<int> openKeys_ = std::make_shared<int>(0);
};

} // namespace torvena
