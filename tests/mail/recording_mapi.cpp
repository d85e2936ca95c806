/*
 * Answers the Simple MAPI entry points from a script and keeps a copy of what each call was
 * handed. An entry point first adds its name to calls and its arguments to its own list, and after
 * that throws or returns the scripted result, so a call that fails is on record too. The
 * snapshotOf functions turn the caller's raw structures into values that outlive the call.
 * MAPIResolveName and MAPIFreeBuffer share handedOut_: the first adds a block for each record it
 * gives out, the second finds the block again by the record's address and spoils it.
 */
#include "mail/recording_mapi.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace torvena::test {

// Owns the texts that the record's pointers lead to. Each block is allocated on its own, so growth
// of handedOut_ moves neither the record nor a short text stored inside its string object, and the
// caller's pointers stay good.
struct RecordingMapi::HandedOut {
    MapiRecipDesc record{};
    std::string name;
    std::string address;
    std::string entryID;
    // Stays 0 or 1: MAPIFreeBuffer turns a second release away before it counts.
    int releases = 0;
};

namespace {

Text textOf(const char* p) { return p == nullptr ? Text{} : Text{std::string(p)}; }

void print(std::ostream& out, const Text& text)
{
    if (text)
        out << '"' << *text << '"';
    else
        out << "null";
}

} // namespace

RecipSnapshot snapshotOf(const MapiRecipDesc& recip)
{
    RecipSnapshot s;
    s.ulReserved = recip.ulReserved;
    s.ulRecipClass = recip.ulRecipClass;
    s.name = textOf(recip.lpszName);
    s.address = textOf(recip.lpszAddress);
    s.ulEIDSize = recip.ulEIDSize;
    // The length comes from the record and not from a terminator, so zero bytes inside the
    // identifier are kept. With a null pointer nothing is read, but a size given with it still
    // shows in ulEIDSize.
    if (recip.lpEntryID != nullptr)
        s.entryID = std::string(static_cast<const char*>(recip.lpEntryID), recip.ulEIDSize);
    return s;
}

MessageSnapshot snapshotOf(const MapiMessage& message)
{
    MessageSnapshot s;
    s.ulReserved = message.ulReserved;
    s.subject = textOf(message.lpszSubject);
    s.noteText = textOf(message.lpszNoteText);
    s.messageType = textOf(message.lpszMessageType);
    s.dateReceived = textOf(message.lpszDateReceived);
    s.conversationID = textOf(message.lpszConversationID);
    s.flFlags = message.flFlags;
    if (message.lpOriginator != nullptr)
        s.originator = snapshotOf(*message.lpOriginator);
    s.nRecipCount = message.nRecipCount;
    // Count and pointer are kept apart, so a contradiction stays visible: a count of 2 with a null
    // array gives nRecipCount 2, recipsNull true and no entries.
    s.recipsNull = message.lpRecips == nullptr;
    for (mapi::ULONG i = 0; message.lpRecips != nullptr && i < message.nRecipCount; ++i)
        s.recips.push_back(snapshotOf(message.lpRecips[i]));
    s.nFileCount = message.nFileCount;
    s.filesNull = message.lpFiles == nullptr;
    for (mapi::ULONG i = 0; message.lpFiles != nullptr && i < message.nFileCount; ++i) {
        const MapiFileDesc& f = message.lpFiles[i];
        s.files.push_back(FileSnapshot{f.ulReserved, f.flFlags, f.nPosition, textOf(f.lpszPathName),
                                       textOf(f.lpszFileName), f.lpFileType == nullptr});
    }
    return s;
}

std::ostream& operator<<(std::ostream& out, const RecipSnapshot& r)
{
    out << "{reserved " << r.ulReserved << ", class " << r.ulRecipClass << ", name ";
    print(out, r.name);
    out << ", address ";
    print(out, r.address);
    out << ", EID size " << r.ulEIDSize << ", EID ";
    if (r.entryID) {
        // Going through unsigned char prints byte 0x9A as 154; a signed char would turn into a
        // huge number.
        for (unsigned char c : *r.entryID)
            out << ' ' << unsigned(c);
    } else {
        out << "null";
    }
    return out << '}';
}

std::ostream& operator<<(std::ostream& out, const FileSnapshot& f)
{
    out << "{reserved " << f.ulReserved << ", flags " << f.flFlags << ", position " << f.nPosition << ", path ";
    print(out, f.pathName);
    out << ", name ";
    print(out, f.fileName);
    return out << ", type " << (f.fileTypeNull ? "null" : "set") << '}';
}

RecordingMapi::~RecordingMapi()
{
    // Released blocks are deleted here as well, because MAPIFreeBuffer just marks and overwrites
    // them.
    for (HandedOut* block : handedOut_)
        delete block;
}

int RecordingMapi::unreleasedRecords() const
{
    return int(std::count_if(handedOut_.begin(), handedOut_.end(),
                             [](const HandedOut* block) { return block->releases != 1; }));
}

mapi::ULONG RecordingMapi::MAPILogon(mapi::ULONG_PTR ulUIParam, mapi::LPSTR lpszProfileName,
                                     mapi::LPSTR lpszPassword, mapi::FLAGS flFlags, mapi::ULONG ulReserved,
                                     mapi::LHANDLE* lplhSession)
{
    calls.emplace_back("MAPILogon");
    logons.push_back(LogonCall{ulUIParam, textOf(lpszProfileName), textOf(lpszPassword), flFlags, ulReserved,
                               lplhSession != nullptr});
    if (lplhSession != nullptr)
        *lplhSession = sessionToHandOut;
    return logonResult;
}

mapi::ULONG RecordingMapi::MAPILogoff(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam, mapi::FLAGS flFlags,
                                      mapi::ULONG ulReserved)
{
    calls.emplace_back("MAPILogoff");
    logoffs.push_back(LogoffCall{lhSession, ulUIParam, flFlags, ulReserved});
    if (logoffThrows)
        throw std::runtime_error("logoff broke");
    return logoffResult;
}

mapi::ULONG RecordingMapi::MAPIResolveName(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam,
                                           mapi::LPSTR lpszName, mapi::FLAGS flFlags, mapi::ULONG ulReserved,
                                           MapiRecipDesc** lppRecip)
{
    calls.emplace_back("MAPIResolveName");
    resolves.push_back(ResolveCall{lhSession, ulUIParam, textOf(lpszName), flFlags, ulReserved});
    // The call is already in the list, so its 0-based number is the size less one: with
    // resolveThrowsAtCall 1 the second call throws. The default -1 matches no call. The throw
    // comes before a resolution is taken, so the script keeps its next entry.
    if (int(resolves.size()) - 1 == resolveThrowsAtCall)
        throw std::runtime_error("address book broke");
    if (resolutions.empty())
        return mapi::MAPI_E_UNKNOWN_RECIPIENT;
    // A copy, because pop_front destroys the element.
    const Resolution next = resolutions.front();
    resolutions.pop_front();
    // The scripted entry is used up here too, and *lppRecip is left untouched.
    if (next.result != mapi::SUCCESS_SUCCESS || lppRecip == nullptr)
        return next.result;

    auto* block = new HandedOut;
    handedOut_.push_back(block);
    block->record.ulRecipClass = next.recipClass;
    if (next.name) {
        // The text is stored first and its address taken afterwards, since the assignment may move
        // the buffer. Without a text the pointer stays null from the record's initialisation.
        block->name = *next.name;
        block->record.lpszName = block->name.data();
    }
    if (next.address) {
        block->address = *next.address;
        block->record.lpszAddress = block->address.data();
    }
    if (next.entryID) {
        block->entryID = *next.entryID;
        block->record.ulEIDSize = mapi::ULONG(block->entryID.size());
        block->record.lpEntryID = block->entryID.data();
    }
    *lppRecip = &block->record;
    return mapi::SUCCESS_SUCCESS;
}

mapi::ULONG RecordingMapi::MAPIFreeBuffer(void* pv)
{
    calls.emplace_back("MAPIFreeBuffer");
    freed.push_back(pv);
    const auto found = std::find_if(handedOut_.begin(), handedOut_.end(),
                                    [pv](const HandedOut* block) { return &block->record == pv; });
    // A second release leaves the block as it is, so it raises strayFrees() but not
    // unreleasedRecords().
    if (found == handedOut_.end() || (*found)->releases > 0) {
        ++strayFrees_;
        return mapi::MAPI_E_FAILURE;
    }
    HandedOut& block = **found;
    ++block.releases;
    // What a released block would hold after its memory is reused: anything but the old bytes.
    std::fill(block.name.begin(), block.name.end(), '#');
    // Filling keeps the length and the buffer, so a stale pointer still reads allocated memory:
    // "Anna" reads as "####".
    std::fill(block.address.begin(), block.address.end(), '#');
    std::fill(block.entryID.begin(), block.entryID.end(), '#');
    block.record.ulEIDSize = 0xDEAD;
    return mapi::SUCCESS_SUCCESS;
}

mapi::ULONG RecordingMapi::MAPISendMail(mapi::LHANDLE lhSession, mapi::ULONG_PTR ulUIParam,
                                        MapiMessage* lpMessage, mapi::FLAGS flFlags, mapi::ULONG ulReserved)
{
    calls.emplace_back("MAPISendMail");
    SendCall call{lhSession, ulUIParam, flFlags, ulReserved, std::nullopt};
    // Copied during the call, because the caller may free the message before the test looks at it.
    if (lpMessage != nullptr)
        call.message = snapshotOf(*lpMessage);
    sends.push_back(std::move(call));
    if (sendThrows)
        throw std::runtime_error("mail client broke");
    return sendResult;
}

} // namespace torvena::test
