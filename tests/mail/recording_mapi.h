#pragma once
// A Simple MAPI table for tests: every call is recorded with a deep copy of everything it was
// handed, and every result is scripted. Records that MAPIResolveName hands out stay allocated
// until the recorder goes away; MAPIFreeBuffer overwrites their texts and entry identifier, so a
// caller that still points at them after the release sends garbage that a test sees.
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/mapi.h"

namespace torvena::test {

// A text pointer as the callee saw it: nothing for null.
using Text = std::optional<std::string>;

struct RecipSnapshot {
    mapi::ULONG ulReserved = 0;
    mapi::ULONG ulRecipClass = 0;
    Text name;
    Text address;
    mapi::ULONG ulEIDSize = 0;
    Text entryID; // the ulEIDSize bytes at lpEntryID; nothing when lpEntryID is null
    bool operator==(const RecipSnapshot&) const = default;
};

struct FileSnapshot {
    mapi::ULONG ulReserved = 0;
    mapi::ULONG flFlags = 0;
    mapi::ULONG nPosition = 0;
    Text pathName;
    Text fileName;
    bool fileTypeNull = true;
    bool operator==(const FileSnapshot&) const = default;
};

struct MessageSnapshot {
    mapi::ULONG ulReserved = 0;
    Text subject;
    Text noteText;
    Text messageType;
    Text dateReceived;
    Text conversationID;
    mapi::FLAGS flFlags = 0;
    std::optional<RecipSnapshot> originator;
    mapi::ULONG nRecipCount = 0;
    bool recipsNull = true;
    std::vector<RecipSnapshot> recips; // nRecipCount entries when lpRecips is not null
    mapi::ULONG nFileCount = 0;
    bool filesNull = true;
    std::vector<FileSnapshot> files; // nFileCount entries when lpFiles is not null
};

struct LogonCall {
    mapi::ULONG_PTR uiParam;
    Text profileName;
    Text password;
    mapi::FLAGS flags;
    mapi::ULONG reserved;
    bool sessionOutGiven;
};

struct LogoffCall {
    mapi::LHANDLE session;
    mapi::ULONG_PTR uiParam;
    mapi::FLAGS flags;
    mapi::ULONG reserved;
    bool operator==(const LogoffCall&) const = default;
};

struct ResolveCall {
    mapi::LHANDLE session;
    mapi::ULONG_PTR uiParam;
    Text name;
    mapi::FLAGS flags;
    mapi::ULONG reserved;
};

struct SendCall {
    mapi::LHANDLE session;
    mapi::ULONG_PTR uiParam;
    mapi::FLAGS flags;
    mapi::ULONG reserved;
    std::optional<MessageSnapshot> message; // nothing for a null message
};

// What one MAPIResolveName call returns. A record is handed back only with result 0.
struct Resolution {
    mapi::ULONG result = 0;
    Text name;
    Text address;
    Text entryID; // bytes of the entry identifier; nothing for none
    mapi::ULONG recipClass = mapi::MAPI_TO;
};

// A lookup that fails with the code and hands back nothing.
inline Resolution fails(mapi::ULONG code)
{
    Resolution r;
    r.result = code;
    return r;
}

class RecordingMapi final : public MapiLibrary {
public:
    ~RecordingMapi() override;

    // The script.
    mapi::ULONG logonResult = 0;
    mapi::LHANDLE sessionToHandOut = 0x5E55; // written by every logon, also a failing one
    mapi::ULONG logoffResult = 0;
    bool logoffThrows = false;
    mapi::ULONG sendResult = 0;
    bool sendThrows = false;
    std::deque<Resolution> resolutions; // one per MAPIResolveName call; when used up: 14, no record
    int resolveThrowsAtCall = -1;       // 0-based number of the MAPIResolveName call that throws

    // The record, in call order.
    std::vector<std::string> calls; // entry-point names
    std::vector<LogonCall> logons;
    std::vector<LogoffCall> logoffs;
    std::vector<ResolveCall> resolves;
    std::vector<SendCall> sends;
    std::vector<void*> freed; // pointers given to MAPIFreeBuffer

    // Records handed out by MAPIResolveName that MAPIFreeBuffer has not released exactly once.
    int unreleasedRecords() const;
    // MAPIFreeBuffer calls with a pointer that was never handed out, or one already released.
    int strayFrees() const { return strayFrees_; }

    mapi::ULONG MAPILogon(mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszProfileName, mapi::LPSTR lpszPassword,
                          mapi::FLAGS flFlags, mapi::ULONG ulReserved, mapi::LHANDLE* lplhSession) override;
    mapi::ULONG MAPILogoff(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::FLAGS flFlags,
                           mapi::ULONG ulReserved) override;
    mapi::ULONG MAPIResolveName(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszName,
                                mapi::FLAGS flFlags, mapi::ULONG ulReserved, MapiRecipDesc** lppRecip) override;
    mapi::ULONG MAPIFreeBuffer(void* pv) override;
    mapi::ULONG MAPISendMail(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, MapiMessage* lpMessage,
                             mapi::FLAGS flFlags, mapi::ULONG ulReserved) override;

private:
    struct HandedOut;
    std::vector<HandedOut*> handedOut_;
    int strayFrees_ = 0;
};

// A deep copy of a message as a callee would read it.
MessageSnapshot snapshotOf(const MapiMessage& message);
RecipSnapshot snapshotOf(const MapiRecipDesc& recip);

std::ostream& operator<<(std::ostream& out, const RecipSnapshot& recip);
std::ostream& operator<<(std::ostream& out, const FileSnapshot& file);

} // namespace torvena::test
