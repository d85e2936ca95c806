#pragma once
// Simple MAPI as the program reaches it: the three message records, the result codes and flags it
// uses, and a table of the five entry points. The table is loaded at its first use; an entry point
// that the loaded provider does not offer, or every one when no provider loads, yields 1.
//
// Plain C++ without Qt, so that the mail component can include it.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace torvena {

namespace mapi {

// The scalar types of the Simple MAPI calls. ULONG is 32 bits on every platform that offers the
// interface; handles and window parameters are as wide as a pointer.
using ULONG = std::uint32_t;
using FLAGS = ULONG;
using ULONG_PTR = std::uintptr_t;
using LHANDLE = ULONG_PTR;
using LPSTR = char*;

// Result codes (0 is success).
inline constexpr ULONG SUCCESS_SUCCESS = 0;
inline constexpr ULONG MAPI_USER_ABORT = 1;
inline constexpr ULONG MAPI_E_FAILURE = 2;
inline constexpr ULONG MAPI_E_LOGON_FAILURE = 3;
inline constexpr ULONG MAPI_E_ATTACHMENT_NOT_FOUND = 11;
inline constexpr ULONG MAPI_E_ATTACHMENT_OPEN_FAILURE = 12;
inline constexpr ULONG MAPI_E_UNKNOWN_RECIPIENT = 14;
inline constexpr ULONG MAPI_E_BAD_RECIPTYPE = 15;
inline constexpr ULONG MAPI_E_INVALID_MESSAGE = 17;
inline constexpr ULONG MAPI_E_AMBIGUOUS_RECIPIENT = 21;
inline constexpr ULONG MAPI_E_NOT_SUPPORTED = 26;

// Flags of the calls.
inline constexpr FLAGS MAPI_LOGON_UI = 0x1;
inline constexpr FLAGS MAPI_NEW_SESSION = 0x2;
inline constexpr FLAGS MAPI_DIALOG = 0x8;

// Recipient classes.
inline constexpr ULONG MAPI_ORIG = 0;
inline constexpr ULONG MAPI_TO = 1;
inline constexpr ULONG MAPI_CC = 2;
inline constexpr ULONG MAPI_BCC = 3;

} // namespace mapi

// One recipient, or the sender.
struct MapiRecipDesc {
    mapi::ULONG ulReserved;
    mapi::ULONG ulRecipClass;
    mapi::LPSTR lpszName;
    mapi::LPSTR lpszAddress;
    mapi::ULONG ulEIDSize; // bytes at lpEntryID
    void* lpEntryID;
};

// One attachment.
struct MapiFileDesc {
    mapi::ULONG ulReserved;
    mapi::ULONG flFlags;
    mapi::ULONG nPosition; // 0xFFFFFFFF: no place in the body text
    mapi::LPSTR lpszPathName;
    mapi::LPSTR lpszFileName;
    void* lpFileType;
};

// One message.
struct MapiMessage {
    mapi::ULONG ulReserved;
    mapi::LPSTR lpszSubject;
    mapi::LPSTR lpszNoteText;
    mapi::LPSTR lpszMessageType;
    mapi::LPSTR lpszDateReceived;
    mapi::LPSTR lpszConversationID;
    mapi::FLAGS flFlags;
    MapiRecipDesc* lpOriginator;
    mapi::ULONG nRecipCount;
    MapiRecipDesc* lpRecips;
    mapi::ULONG nFileCount;
    MapiFileDesc* lpFiles;
};

// The platform's own layouts: 24, 24 and 48 bytes with 32-bit pointers, 40, 40 and 96 with 64-bit
// ones (every pointer on its natural boundary).
static_assert(sizeof(MapiRecipDesc) == (sizeof(void*) == 8 ? 40 : 24));
static_assert(sizeof(MapiFileDesc) == (sizeof(void*) == 8 ? 40 : 24));
static_assert(sizeof(MapiMessage) == (sizeof(void*) == 8 ? 96 : 48));
static_assert(offsetof(MapiRecipDesc, lpszName) == 8);
static_assert(offsetof(MapiRecipDesc, lpEntryID) == (sizeof(void*) == 8 ? 32 : 20));
static_assert(offsetof(MapiFileDesc, lpszPathName) == (sizeof(void*) == 8 ? 16 : 12));
static_assert(offsetof(MapiMessage, flFlags) == (sizeof(void*) == 8 ? 48 : 24));
static_assert(offsetof(MapiMessage, lpFiles) == (sizeof(void*) == 8 ? 88 : 44));

// The five Simple MAPI entry points the program calls, with their published arguments.
class MapiLibrary {
public:
    virtual ~MapiLibrary() = default;

    virtual mapi::ULONG MAPILogon(mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszProfileName,
                                  mapi::LPSTR lpszPassword, mapi::FLAGS flFlags, mapi::ULONG ulReserved,
                                  mapi::LHANDLE* lplhSession) = 0;
    virtual mapi::ULONG MAPILogoff(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::FLAGS flFlags,
                                   mapi::ULONG ulReserved) = 0;
    // Hands back, in *lppRecip, a record that the caller releases with MAPIFreeBuffer.
    virtual mapi::ULONG MAPIResolveName(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszName,
                                        mapi::FLAGS flFlags, mapi::ULONG ulReserved,
                                        MapiRecipDesc** lppRecip) = 0;
    virtual mapi::ULONG MAPIFreeBuffer(void* pv) = 0;
    virtual mapi::ULONG MAPISendMail(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, MapiMessage* lpMessage,
                                     mapi::FLAGS flFlags, mapi::ULONG ulReserved) = 0;
};

// What a loaded provider exports. An empty member is an entry point the provider does not offer.
struct MapiEntryPoints {
    std::function<mapi::ULONG(mapi::ULONG_PTR, mapi::LPSTR, mapi::LPSTR, mapi::FLAGS, mapi::ULONG, mapi::LHANDLE*)>
        MAPILogon;
    std::function<mapi::ULONG(mapi::LHANDLE, mapi::ULONG_PTR, mapi::FLAGS, mapi::ULONG)> MAPILogoff;
    std::function<mapi::ULONG(mapi::LHANDLE, mapi::ULONG_PTR, mapi::LPSTR, mapi::FLAGS, mapi::ULONG,
                              MapiRecipDesc**)>
        MAPIResolveName;
    std::function<mapi::ULONG(void*)> MAPIFreeBuffer;
    std::function<mapi::ULONG(mapi::LHANDLE, mapi::ULONG_PTR, MapiMessage*, mapi::FLAGS, mapi::ULONG)>
        MAPISendMail;
};

// All five entry points of a provider that implements the whole interface. The provider must
// outlive the table.
MapiEntryPoints entryPointsOf(MapiLibrary& provider);

// The table as the program sees it. The loader runs at the first call of any entry point, and only
// then: it yields the provider's entry points, or nothing when no provider is available. It is
// tried once; a provider that did not load stays unavailable. Every entry point that is not
// available returns 1 without looking at its arguments.
class LoadedMapiLibrary final : public MapiLibrary {
public:
    using Loader = std::function<std::optional<MapiEntryPoints>()>;
    explicit LoadedMapiLibrary(Loader loader);

    mapi::ULONG MAPILogon(mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszProfileName, mapi::LPSTR lpszPassword,
                          mapi::FLAGS flFlags, mapi::ULONG ulReserved, mapi::LHANDLE* lplhSession) override;
    mapi::ULONG MAPILogoff(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::FLAGS flFlags,
                           mapi::ULONG ulReserved) override;
    mapi::ULONG MAPIResolveName(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszName,
                                mapi::FLAGS flFlags, mapi::ULONG ulReserved, MapiRecipDesc** lppRecip) override;
    mapi::ULONG MAPIFreeBuffer(void* pv) override;
    mapi::ULONG MAPISendMail(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, MapiMessage* lpMessage,
                             mapi::FLAGS flFlags, mapi::ULONG ulReserved) override;

    // The result of every entry point that is not available.
    static constexpr mapi::ULONG NotAvailable = 1;

private:
    const MapiEntryPoints& entryPoints();

    Loader loader_;
    bool loadTried_ = false;
    MapiEntryPoints loaded_;
};

} // namespace torvena
