#pragma once
// A mail component wired to a recording Simple MAPI table and an in-memory registry.
#include <gtest/gtest.h>
#include <stdexcept>
#include <string_view>

#include "mail/recording_mapi.h"
#include "mail/send_mail.h"
#include "support/memory_registry.h"

namespace torvena::test {

inline constexpr const char* FirstProfileKey = "Software\\Microsoft\\Windows Messaging Subsystem\\Profiles";
inline constexpr const char* SecondProfileKey =
    "Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows Messaging Subsystem\\Profiles";

// The application window handle the component is given; only the send call may receive it.
inline constexpr mapi::ULONG_PTR AppWindow = 0xA11CE;

struct MailRig {
    RecordingMapi mapi;
    MemoryRegistry registry;
    TMAPIMail mail{AppWindow, mapi, registry};

    // A default messaging profile, so that Send logs on.
    void withDefaultProfile(std::string_view name = "Outlook")
    {
        registry.setString(RegistryRoot::CurrentUser, FirstProfileKey, "DefaultProfile", name);
    }
    MapiServices services() { return MapiServices{mapi, registry, AppWindow}; }

    // The message of the one send call made so far.
    const MessageSnapshot& message() const
    {
        if (mapi.sends.size() != 1 || !mapi.sends[0].message)
            throw std::logic_error("expected exactly one send call with a message");
        return *mapi.sends[0].message;
    }
};

} // namespace torvena::test
