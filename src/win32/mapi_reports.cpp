/*
 * Passes mail requests to a table of MAPI entry points and tells the user when it has no send
 * call: the wrapped loader notes in sendAvailable_ what MAPISendMail checks after the call.
 */
#include "win32/mapi_reports.h"

#include <utility>

namespace torvena::win32 {

std::string missingMapiText()
{
    return "E-mail cez Outlook sa nedá pripraviť: v systéme nie je poštový program, ktorý ponúka Simple MAPI "
           "(MAPI32.DLL). Nainštalujte a nastavte ako predvolený napríklad Thunderbird alebo Outlook, alebo "
           "zvoľte „Outlook Express“: správa sa pripraví cez e-mailový odkaz.";
}

ReportingMapi::ReportingMapi(LoadedMapiLibrary::Loader loader, Report report)
    : table_([this, loader = std::move(loader)]() -> std::optional<MapiEntryPoints> {
          std::optional<MapiEntryPoints> loaded = loader ? loader() : std::nullopt;
          sendAvailable_ = loaded && loaded->MAPISendMail;
          return loaded;
      }),
      report_(std::move(report))
{
}

mapi::ULONG ReportingMapi::MAPISendMail(mapi::LHANDLE session, mapi::ULONG_PTR ui, MapiMessage* message,
                                        mapi::FLAGS flags, mapi::ULONG reserved)
{
    const mapi::ULONG result = table_.MAPISendMail(session, ui, message, flags, reserved);
    // Both tests are needed: a provider that does have the send call may return the same number
    // for a cancelled message, and that calls for no report.
    if (!sendAvailable_ && result == LoadedMapiLibrary::NotAvailable && report_)
        report_(missingMapiText());
    return result;
}

} // namespace torvena::win32
