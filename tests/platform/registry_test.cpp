/*
 * Checks how registry keys are found and how their text values are read, without touching stored
 * settings. The tests of keys and values fill a fresh MemoryRegistry, open a key by root and path,
 * and read through the key object they get back. A null key means that the path does not exist, so
 * it is checked before any read. The last test asks the process-wide registry instead and expects
 * to find nothing there.
 */
#include <gtest/gtest.h>
#include <string>

#include "platform/registry.h"
#include "support/memory_registry.h"

namespace torvena {
namespace {

constexpr RegistryRoot User = RegistryRoot::CurrentUser;
constexpr const char* Profiles = "Software\\Microsoft\\Windows Messaging Subsystem\\Profiles";

TEST(MemoryRegistry, OpensOnlyExistingKeysIgnoringTheCaseOfLetters)
{
    MemoryRegistry registry;
    registry.addKey(User, "Software\\Klub\\Nastavenia");

    EXPECT_NE(registry.openKey(User, "Software\\Klub\\Nastavenia"), nullptr);
    EXPECT_NE(registry.openKey(User, "SOFTWARE\\klub\\nastavenia"), nullptr);
    EXPECT_EQ(registry.openKey(User, "Software\\Klub"), nullptr) << "a parent key is not implied";
    EXPECT_EQ(registry.openKey(User, "Software\\Klub\\Nastavenia\\Viac"), nullptr);
    EXPECT_EQ(registry.openKey(User, "Software/Klub/Nastavenia"), nullptr);
    // The root is part of a key's identity: the same path under another root is another key.
    EXPECT_EQ(registry.openKey(RegistryRoot::LocalMachine, "Software\\Klub\\Nastavenia"), nullptr);
    // Each key above was a temporary that died at the end of its own statement; one held in a
    // variable would still count as open.
    EXPECT_EQ(registry.openKeyCount(), 0) << "every key opened above is closed again";
}

TEST(RegistryKey, ReadsTextValuesUpToTheirFirstZeroByte)
{
    using T = RegistryValueType;
    const struct {
        const char* name;
        T type;
        // Raw bytes with an explicit length where a zero byte matters: "Outlook" and its zero make
        // 8, and without the length the string would stop at the first zero.
        std::string data;
        std::string text;
    } texts[] = {
        {"a text with its zero byte", T::String, std::string("Outlook\0", 8), "Outlook"},
        {"a text without one", T::String, "Outlook", "Outlook"},
        {"an embedded zero byte", T::String, std::string("Prof\0il\0", 8), "Prof"},
        {"a zero byte first", T::String, std::string("\0Outlook", 8), ""},
        {"an empty text", T::String, "", ""},
        {"an expandable text", T::ExpandString, std::string("%USERPROFILE%\0", 14), "%USERPROFILE%"},
        {"Windows-1250 letters", T::String, std::string("Po\x9A" "ta\0", 6), "Po\x9A" "ta"},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.name);
        MemoryRegistry registry;
        // Setting a value is enough to create its key, so no addKey is needed before the key is
        // opened.
        registry.setValue(User, Profiles, "DefaultProfile", RegistryValue{c.type, c.data});
        const auto key = registry.openKey(User, Profiles);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->readString("DefaultProfile"), c.text);
        EXPECT_EQ(key->readString("defaultprofile"), c.text) << "value names ignore the case of letters";
    }
}

TEST(RegistryKey, AMissingValueReadsAsEmptyAndAnotherTypeFails)
{
    using T = RegistryValueType;
    MemoryRegistry registry;
    // Makes the key exist without a DefaultProfile, so a missing value is tested and not a missing
    // key.
    registry.setString(User, Profiles, "Other", "x");
    // All hold the same readable bytes, so only the type can make the read fail.
    for (T type : {T::None, T::Binary, T::DWord, T::MultiString, T::QWord})
        registry.setValue(User, Profiles, "Type" + std::to_string(int(type)), RegistryValue{type, "Outlook"});
    const auto key = registry.openKey(User, Profiles);
    ASSERT_NE(key, nullptr);

    EXPECT_EQ(key->value("DefaultProfile"), std::nullopt);
    EXPECT_EQ(key->readString("DefaultProfile"), "");
    // Must list the types stored above: a name that was never stored would read as empty and not
    // throw.
    for (T type : {T::None, T::Binary, T::DWord, T::MultiString, T::QWord})
        EXPECT_THROW(key->readString("Type" + std::to_string(int(type))), RegistryError) << int(type);
}

TEST(EmptyRegistry, HasNoMessagingProfileKey)
{
    for (const char* path :
         {Profiles, "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles", ""}) {
        for (RegistryRoot root : {RegistryRoot::CurrentUser, RegistryRoot::LocalMachine})
            EXPECT_EQ(processRegistry().openKey(root, path), nullptr) << path;
    }
}

} // namespace
} // namespace torvena
