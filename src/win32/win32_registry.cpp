/*
 * Opens a registry key and reads its values, converting between the program's Windows-1250 and the
 * registry's UTF-16. openKey yields an object that owns the opened handle, and value() queries
 * through that handle for as long as the object lives. A key that does not open gives null and a
 * value that cannot be read gives nullopt; the error code is dropped in both cases.
 */
#include "win32/win32_registry.h"

#include <windows.h>

#include <cstring>
#include <vector>

#include "win32/win32_text.h"

namespace torvena {

namespace {

HKEY predefinedKey(RegistryRoot root)
{
    return root == RegistryRoot::LocalMachine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
}

class Win32RegistryKey final : public RegistryKey {
public:
    explicit Win32RegistryKey(HKEY key) : key_(key) {}
    ~Win32RegistryKey() override { ::RegCloseKey(key_); }
    // A copy would hold the same handle, and the two destructors would close it twice.
    Win32RegistryKey(const Win32RegistryKey&) = delete;
    Win32RegistryKey& operator=(const Win32RegistryKey&) = delete;

    std::optional<RegistryValue> value(std::string_view name) const override
    {
        const std::wstring wideName = win32::wideFromBytes(win32::CentralEuropean, name);
        DWORD type = REG_NONE;
        DWORD size = 0;
        // With no buffer the call reports only the type and the size in bytes.
        LSTATUS status = ::RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, nullptr, &size);
        std::vector<BYTE> stored;
        // The value may grow between the two calls: ask again with the size it has now.
        while (status == ERROR_SUCCESS || status == ERROR_MORE_DATA) {
            // On ERROR_MORE_DATA the call has put the needed size in `size`, so the next pass
            // fits; any other error ends the loop.
            stored.resize(size);
            status = ::RegQueryValueExW(key_, wideName.c_str(), nullptr, &type, stored.data(), &size);
            if (status == ERROR_SUCCESS) {
                // The value may also have shrunk since it was measured.
                stored.resize(size);
                break;
            }
        }
        if (status != ERROR_SUCCESS)
            return std::nullopt;

        RegistryValue result;
        result.type = static_cast<RegistryValueType>(type);
        if (type == REG_SZ || type == REG_EXPAND_SZ) {
            // Every UTF-16 unit, the closing zero too, becomes its Windows-1250 byte; an odd byte at
            // the end is half a unit and no character.
            std::wstring text(stored.size() / sizeof(wchar_t), L'\0');
            if (!text.empty())
                std::memcpy(text.data(), stored.data(), text.size() * sizeof(wchar_t));
            // The view carries its length, so zeros are converted too: "A" stored with its zero is
            // 4 bytes, 2 units, and gives 2 bytes.
            result.data = win32::bytesFromWide(win32::CentralEuropean, text);
        } else {
            result.data.assign(reinterpret_cast<const char*>(stored.data()), stored.size());
        }
        return result;
    }

private:
    HKEY key_;
};

} // namespace

std::unique_ptr<RegistryKey> Win32Registry::openKey(RegistryRoot root, std::string_view path) const
{
    const std::wstring widePath = win32::wideFromBytes(win32::CentralEuropean, path);
    HKEY key = nullptr;
    if (::RegOpenKeyExW(predefinedKey(root), widePath.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return nullptr;
    return std::make_unique<Win32RegistryKey>(key);
}

} // namespace torvena
