/*
 * Runs GetDefaultProfile over a table of registry contents, with a fresh in-memory registry for
 * each row. A row's setUp fills the registry, the lookup runs once, and the result, the profile
 * text and the recorded open requests are compared with the row. The table fixes the rule that the
 * first key that opens decides alone, even when its value is absent or of an unusable type.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "mail/mail_rig.h"

namespace torvena::test {
namespace {

constexpr RegistryRoot User = RegistryRoot::CurrentUser;

// Stores the bytes as given under the chosen type, so a row can include or leave out the closing
// zero byte. Rows with zero bytes inside pass an explicit length, since a plain literal would be
// cut at the first one.
void value(MemoryRegistry& r, const char* key, RegistryValueType type, std::string data)
{
    r.setValue(User, key, "DefaultProfile", RegistryValue{type, std::move(data)});
}

// One row of the table. Where result is false, profile is expected to be empty.
struct ProfileCase {
    const char* name;
    std::function<void(MemoryRegistry&)> setUp;
    bool result;
    std::string profile;
    std::vector<std::string> keysTried; // paths asked for, in order
};

TEST(GetDefaultProfile, ReadsTheFirstProfileKeyThatOpens)
{
    using T = RegistryValueType;
    // The second path is asked for only after the first key failed to open, so these two lists
    // cover the possible sequences.
    const std::vector<std::string> firstOnly{FirstProfileKey};
    const std::vector<std::string> both{FirstProfileKey, SecondProfileKey};
    const ProfileCase cases[] = {
        {"text in the first key", [](auto& r) { r.setString(User, FirstProfileKey, "DefaultProfile", "Outlook"); },
         true, "Outlook", firstOnly},
        {"expandable text",
         [](auto& r) { value(r, FirstProfileKey, T::ExpandString, std::string("Po\x9A" "ta\0", 6)); }, true,
         "Po\x9A" "ta", firstOnly},
        {"only the second key", [](auto& r) { r.setString(User, SecondProfileKey, "DefaultProfile", "NT profil"); },
         true, "NT profil", both},
        {"both keys: the first decides",
         [](auto& r) {
             r.setString(User, FirstProfileKey, "DefaultProfile", "prv\xFD");
             r.setString(User, SecondProfileKey, "DefaultProfile", "druh\xFD");
         },
         true, "prv\xFD", firstOnly},
        {"first key without the value: empty, still a success, second key not tried",
         [](auto& r) {
             // The key exists but holds no value. Opening it is enough to settle the search, so
             // the text in the second key must not be picked up.
             r.addKey(User, FirstProfileKey);
             r.setString(User, SecondProfileKey, "DefaultProfile", "druh\xFD");
         },
         true, "", firstOnly},
        {"an empty text", [](auto& r) { r.setString(User, FirstProfileKey, "DefaultProfile", ""); }, true, "",
         firstOnly},
        {"the text ends at its first zero byte",
         [](auto& r) { value(r, FirstProfileKey, T::String, std::string("Prof\0il\0", 8)); }, true, "Prof",
         firstOnly},
        {"a text stored without its zero byte", [](auto& r) { value(r, FirstProfileKey, T::String, "Profil"); },
         true, "Profil", firstOnly},
        {"a number in the first key fails, second key not tried",
         [](auto& r) {
             value(r, FirstProfileKey, T::DWord, std::string("\x01\0\0\0", 4));
             r.setString(User, SecondProfileKey, "DefaultProfile", "druh\xFD");
         },
         false, "", firstOnly},
        {"binary", [](auto& r) { value(r, FirstProfileKey, T::Binary, "Outlook"); }, false, "", firstOnly},
        {"multi-string", [](auto& r) { value(r, FirstProfileKey, T::MultiString, std::string("A\0B\0\0", 5)); },
         false, "", firstOnly},
        {"no type", [](auto& r) { value(r, FirstProfileKey, T::None, ""); }, false, "", firstOnly},
        {"a number in the second key", [](auto& r) { value(r, SecondProfileKey, T::QWord, std::string(8, '\0')); },
         false, "", both},
        {"neither key", [](auto&) {}, false, "", both},
        {"the keys under another root do not count",
         [](auto& r) {
             // The lookup still asks for both paths, but under the current user, where neither
             // exists.
             r.setString(RegistryRoot::LocalMachine, FirstProfileKey, "DefaultProfile", "stroj");
             r.setString(RegistryRoot::LocalMachine, SecondProfileKey, "DefaultProfile", "stroj");
         },
         false, "", both},
    };
    for (const ProfileCase& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryRegistry registry;
        c.setUp(registry);
        // A leftover text makes it visible when a failing lookup does not clear the output.
        std::string profile = "stale";

        EXPECT_EQ(GetDefaultProfile(registry, profile), c.result);

        EXPECT_EQ(profile, c.profile);
        std::vector<std::string> tried;
        // Requests are recorded even when the key does not open: with neither key present, both
        // paths are still expected here.
        for (const MemoryRegistry::OpenRequest& request : registry.openRequests()) {
            EXPECT_EQ(request.root, User);
            tried.push_back(request.path);
        }
        EXPECT_EQ(tried, c.keysTried);
        // This holds for failing rows too, such as a number in the first key, where the key was
        // opened before its value was turned down.
        EXPECT_EQ(registry.openKeyCount(), 0) << "a key was left open";
    }
}

} // namespace
} // namespace torvena::test
