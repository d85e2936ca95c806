#pragma once
// The fixed record layouts of the organiser's files and of the entries file. Every type is a plain
// byte image of one record: it is read and written as a whole, and its size and field offsets are
// checked at compile time.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "data/short_string.h"

namespace torvena {

// vd00.dat: the race header. Only the first record is read.
struct TRaceHeaderRec {
    ShortString<40> RaceName;
    ShortString<20> RaceExtra;
    std::uint8_t unused1[41];
    ShortString<10> RaceFrom;
    ShortString<10> RaceTo;
    std::uint8_t unused2[167];
};

// vd01.dat: one discipline with its category.
struct TDisciplineRec {
    ShortString<3> DiscCode;
    ShortString<20> DiscName;
    ShortString<30> DiscCategory;
    std::uint8_t unused[20];
};

// vd04.dat: one club.
struct TClubRec {
    ShortString<10> ClubCode;
    ShortString<40> ClubName;
};

// vd06.dat: one athlete of any club.
struct TRosterRec {
    ShortString<20> AthleteName;
    ShortString<8> AthleteBorn;
    std::uint8_t unused1;
    ShortString<10> ClubCode;
    std::uint8_t unused2[2];
    LeInt32 AthleteNo;
};

// odd_torvena.dat, record 0.
struct TEntryHeaderForm {
    std::uint8_t RecKind;
    ShortString<40> RaceName;
    ShortString<20> RaceExtra;
    ShortString<10> RaceFrom;
    std::uint8_t unused[2];
};

// odd_torvena.dat, records 1 and later.
struct TEntryForm {
    std::uint8_t RecKind;
    std::uint8_t unused1[3];
    LeInt32 AthleteNo;
    ShortString<20> AthleteName;
    ShortString<8> AthleteBorn;
    ShortString<10> ClubCode;
    ShortString<3> DiscCode;
    std::uint8_t EntryActive;
    std::uint8_t unused2[22];
};

// One 76-byte record of the entries file, seen as the header or as an entry.
union TEntryRec {
    std::uint8_t bytes[76];
    TEntryHeaderForm header;
    TEntryForm entry;
};

template <typename T>
constexpr bool isRecordType = std::is_trivially_copyable_v<T> && std::is_standard_layout_v<T> && alignof(T) == 1;

static_assert(isRecordType<TRaceHeaderRec> && sizeof(TRaceHeaderRec) == 292);
static_assert(offsetof(TRaceHeaderRec, RaceName) == 0 && offsetof(TRaceHeaderRec, RaceExtra) == 41 &&
              offsetof(TRaceHeaderRec, RaceFrom) == 103 && offsetof(TRaceHeaderRec, RaceTo) == 114 &&
              offsetof(TRaceHeaderRec, unused2) == 125);

static_assert(isRecordType<TDisciplineRec> && sizeof(TDisciplineRec) == 76);
static_assert(offsetof(TDisciplineRec, DiscCode) == 0 && offsetof(TDisciplineRec, DiscName) == 4 &&
              offsetof(TDisciplineRec, DiscCategory) == 25 && offsetof(TDisciplineRec, unused) == 56);

static_assert(isRecordType<TClubRec> && sizeof(TClubRec) == 52);
static_assert(offsetof(TClubRec, ClubCode) == 0 && offsetof(TClubRec, ClubName) == 11);

static_assert(isRecordType<TRosterRec> && sizeof(TRosterRec) == 48);
static_assert(offsetof(TRosterRec, AthleteName) == 0 && offsetof(TRosterRec, AthleteBorn) == 21 &&
              offsetof(TRosterRec, ClubCode) == 31 && offsetof(TRosterRec, AthleteNo) == 44);

static_assert(isRecordType<TEntryHeaderForm> && sizeof(TEntryHeaderForm) == 76);
static_assert(offsetof(TEntryHeaderForm, RaceName) == 1 && offsetof(TEntryHeaderForm, RaceExtra) == 42 &&
              offsetof(TEntryHeaderForm, RaceFrom) == 63 && offsetof(TEntryHeaderForm, unused) == 74);

static_assert(isRecordType<TEntryForm> && sizeof(TEntryForm) == 76);
static_assert(offsetof(TEntryForm, AthleteNo) == 4 && offsetof(TEntryForm, AthleteName) == 8 &&
              offsetof(TEntryForm, AthleteBorn) == 29 && offsetof(TEntryForm, ClubCode) == 38 &&
              offsetof(TEntryForm, DiscCode) == 49 && offsetof(TEntryForm, EntryActive) == 53 &&
              offsetof(TEntryForm, unused2) == 54);

static_assert(isRecordType<TEntryRec> && sizeof(TEntryRec) == 76);

} // namespace torvena
