#pragma once
// The settings registry, read only: open an existing key, read a value of it. Key paths use "\"
// between their parts; key paths and value names are compared without regard to the case of
// a-z. Texts are Windows-1250 bytes.
//
// Plain C++ without Qt, so that the mail component can include it.
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace torvena {

enum class RegistryRoot {
    CurrentUser,  // HKEY_CURRENT_USER
    LocalMachine, // HKEY_LOCAL_MACHINE
};

// The stored type of a value, by its registry number.
enum class RegistryValueType {
    None = 0,
    String = 1,       // REG_SZ
    ExpandString = 2, // REG_EXPAND_SZ
    Binary = 3,
    DWord = 4,
    MultiString = 7,
    QWord = 11,
};

struct RegistryValue {
    RegistryValueType type = RegistryValueType::None;
    std::string data; // the stored bytes; a text usually ends with its zero byte
};

// A value that was read as text but is stored as another type.
class RegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// An open key. Destroying it closes it.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;

    // The value of that name, or nothing when the key has no such value.
    virtual std::optional<RegistryValue> value(std::string_view name) const = 0;

    // The value read as text. A missing value reads as an empty text. A value of type String or
    // ExpandString gives its bytes up to its first zero byte, or all of them when it has none.
    // A value of any other type throws RegistryError.
    std::string readString(std::string_view name) const;
};

class Registry {
public:
    virtual ~Registry() = default;
    // Opens an existing key for reading; never creates one. Null when the key does not exist.
    virtual std::unique_ptr<RegistryKey> openKey(RegistryRoot root, std::string_view path) const = 0;
};

// A registry without any key: what the program finds on Linux, where no mail client keeps
// messaging profiles in a registry.
class EmptyRegistry final : public Registry {
public:
    std::unique_ptr<RegistryKey> openKey(RegistryRoot root, std::string_view path) const override;
};

// The process-wide registry: on Linux an EmptyRegistry.
const Registry& processRegistry();

} // namespace torvena
