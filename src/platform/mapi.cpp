/*
 * Puts one calling face over a table of callable entry points, whichever provider filled it. A
 * call on LoadedMapiLibrary fetches the table through entryPoints(), picks its own member and
 * either forwards the arguments unchanged or answers NotAvailable. entryPointsOf() goes the other
 * way and turns a provider object into such a table, which a loader can hand back.
 */
#include "platform/mapi.h"

#include <utility>

namespace torvena {

// Each lambda holds a reference to the provider, so copies of the table all reach the same object
// and its state. No member stays empty, so a table made here never leads to NotAvailable.
MapiEntryPoints entryPointsOf(MapiLibrary& provider)
{
    MapiEntryPoints table;
    table.MAPILogon = [&provider](mapi::ULONG_PTR ui, mapi::LPSTR profile, mapi::LPSTR password, mapi::FLAGS flags,
                                  mapi::ULONG reserved, mapi::LHANDLE* session) {
        return provider.MAPILogon(ui, profile, password, flags, reserved, session);
    };
    table.MAPILogoff = [&provider](mapi::LHANDLE session, mapi::ULONG_PTR ui, mapi::FLAGS flags,
                                   mapi::ULONG reserved) {
        return provider.MAPILogoff(session, ui, flags, reserved);
    };
    table.MAPIResolveName = [&provider](mapi::LHANDLE session, mapi::ULONG_PTR ui, mapi::LPSTR name,
                                        mapi::FLAGS flags, mapi::ULONG reserved, MapiRecipDesc** recip) {
        return provider.MAPIResolveName(session, ui, name, flags, reserved, recip);
    };
    table.MAPIFreeBuffer = [&provider](void* pv) { return provider.MAPIFreeBuffer(pv); };
    table.MAPISendMail = [&provider](mapi::LHANDLE session, mapi::ULONG_PTR ui, MapiMessage* message,
                                     mapi::FLAGS flags, mapi::ULONG reserved) {
        return provider.MAPISendMail(session, ui, message, flags, reserved);
    };
    return table;
}

LoadedMapiLibrary::LoadedMapiLibrary(Loader loader) : loader_(std::move(loader)) {}

const MapiEntryPoints& LoadedMapiLibrary::entryPoints()
{
    if (!loadTried_) {
        // Set before the loader runs, so a loader that throws is not run again by the next call
        // either.
        loadTried_ = true;
        if (loader_) {
            // Without a table loaded_ keeps its empty members, and each method then answers for
            // itself.
            if (std::optional<MapiEntryPoints> table = loader_())
                loaded_ = std::move(*table);
        }
    }
    return loaded_;
}

mapi::ULONG LoadedMapiLibrary::MAPILogon(mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszProfileName,
                                         mapi::LPSTR lpszPassword, mapi::FLAGS flFlags, mapi::ULONG ulReserved,
                                         mapi::LHANDLE* lplhSession)
{
    // The reference stays good during the call: loaded_ is assigned only in the first load.
    const auto& entry = entryPoints().MAPILogon;
    // Calling an empty std::function would throw std::bad_function_call, hence the test. When it
    // fails, *lplhSession is left as the caller set it.
    return entry ? entry(ulUIParam, lpszProfileName, lpszPassword, flFlags, ulReserved, lplhSession) : NotAvailable;
}

mapi::ULONG LoadedMapiLibrary::MAPILogoff(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::FLAGS flFlags,
                                          mapi::ULONG ulReserved)
{
    const auto& entry = entryPoints().MAPILogoff;
    return entry ? entry(lhSession, ulUIParam, flFlags, ulReserved) : NotAvailable;
}

mapi::ULONG LoadedMapiLibrary::MAPIResolveName(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam,
                                               mapi::LPSTR lpszName, mapi::FLAGS flFlags, mapi::ULONG ulReserved,
                                               MapiRecipDesc** lppRecip)
{
    const auto& entry = entryPoints().MAPIResolveName;
    return entry ? entry(lhSession, ulUIParam, lpszName, flFlags, ulReserved, lppRecip) : NotAvailable;
}

mapi::ULONG LoadedMapiLibrary::MAPIFreeBuffer(void* pv)
{
    const auto& entry = entryPoints().MAPIFreeBuffer;
    return entry ? entry(pv) : NotAvailable;
}

mapi::ULONG LoadedMapiLibrary::MAPISendMail(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam,
                                            MapiMessage* lpMessage, mapi::FLAGS flFlags, mapi::ULONG ulReserved)
{
    const auto& entry = entryPoints().MAPISendMail;
    return entry ? entry(lhSession, ulUIParam, lpMessage, flFlags, ulReserved) : NotAvailable;
}

} // namespace torvena
