#pragma once
// Simple MAPI as the Windows window uses it: MAPI32.DLL through the table, and a word to the user
// when the system has no mail client behind it. Without this word a click on "E-Mail" on the
// "Outlook" route would do nothing visible at all: the send call yields 1 ("User cancelled
// request") and the program would take the failure for the user's own choice.
#include <functional>
#include <string>

#include "platform/mapi.h"

namespace torvena::win32 {

// What the user is told, in UTF-8, when the mail client's Simple MAPI is missing.
std::string missingMapiText();

class ReportingMapi final : public MapiLibrary {
public:
    using Report = std::function<void(const std::string& utf8)>;
    // `loader` yields the provider's entry points (nothing when no provider loads).
    ReportingMapi(LoadedMapiLibrary::Loader loader, Report report);

    mapi::ULONG MAPILogon(mapi::ULONG_PTR ui, mapi::LPSTR profile, mapi::LPSTR password, mapi::FLAGS flags,
                          mapi::ULONG reserved, mapi::LHANDLE* session) override
    {
        return table_.MAPILogon(ui, profile, password, flags, reserved, session);
    }
    mapi::ULONG MAPILogoff(mapi::LHANDLE session, mapi::ULONG_PTR ui, mapi::FLAGS flags, mapi::ULONG reserved) override
    {
        return table_.MAPILogoff(session, ui, flags, reserved);
    }
    mapi::ULONG MAPIResolveName(mapi::LHANDLE session, mapi::ULONG_PTR ui, mapi::LPSTR name, mapi::FLAGS flags,
                                mapi::ULONG reserved, MapiRecipDesc** recip) override
    {
        return table_.MAPIResolveName(session, ui, name, flags, reserved, recip);
    }
    mapi::ULONG MAPIFreeBuffer(void* pv) override { return table_.MAPIFreeBuffer(pv); }
    // The send call; when the provider has none, the user is told, at every attempt.
    mapi::ULONG MAPISendMail(mapi::LHANDLE session, mapi::ULONG_PTR ui, MapiMessage* message, mapi::FLAGS flags,
                             mapi::ULONG reserved) override;

private:
    bool sendAvailable_ = false;
    LoadedMapiLibrary table_;
    Report report_;
};

} // namespace torvena::win32
