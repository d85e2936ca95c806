#pragma once
// The in-memory key records that the sorted lists hold, and the comparison that orders them.
#include <compare>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>

namespace torvena {

// The bytes of a sort key, owned. Every key the program builds (68 bytes at most) is kept in place,
// so that a key record is one allocation; a longer key is kept on the heap, the place then
// holding where.
class KeyText {
public:
    KeyText() = default;
    explicit KeyText(std::string_view text) { assign(text); }
    KeyText(const KeyText& other) { assign(other.view()); }
    KeyText(KeyText&& other) noexcept { take(other); }
    KeyText& operator=(const KeyText& other)
    {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    KeyText& operator=(KeyText&& other) noexcept
    {
        if (this != &other) {
            delete heapText();
            take(other);
        }
        return *this;
    }
    KeyText& operator=(std::string_view text)
    {
        assign(text);
        return *this;
    }
    KeyText& operator=(const std::string& text) { return *this = std::string_view(text); }
    KeyText& operator=(const char* text) { return *this = std::string_view(text); }
    ~KeyText() { delete heapText(); }

    std::string_view view() const
    {
        return size_ == Long ? std::string_view(*heapText()) : std::string_view(place_, size_);
    }
    operator std::string_view() const { return view(); }
    const char* data() const { return view().data(); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size() == 0; }

    friend bool operator==(const KeyText& a, const KeyText& b) { return a.view() == b.view(); }
    friend bool operator==(const KeyText& a, std::string_view b) { return a.view() == b; }
    friend std::strong_ordering operator<=>(const KeyText& a, const KeyText& b) { return a.view() <=> b.view(); }

private:
    static constexpr std::size_t InPlace = 68;
    static constexpr std::uint8_t Long = 0xFF;
    std::string* heapText() const
    {
        std::string* text = nullptr;
        if (size_ == Long)
            std::memcpy(&text, place_, sizeof text);
        return text;
    }
    void assign(std::string_view text);
    // Moves the other key's bytes here and leaves it empty.
    void take(KeyText& other) noexcept
    {
        size_ = other.size_;
        std::memcpy(place_, other.place_, size_ == Long ? sizeof(std::string*) : size_);
        other.size_ = 0;
    }

    std::uint8_t size_ = 0; // Long: the key is on the heap
    char place_[InPlace];
};

std::ostream& operator<<(std::ostream& out, const KeyText& key);

// A sort key and the number of the data-file record it was built from. The record owns its key,
// so copying a record copies the text.
struct KeyRec {
    KeyText Key;
    std::int32_t RecNo = 0;
};
static_assert(sizeof(KeyRec) <= 80, "a key record and its key are one small allocation");

// The club list's and the entries listing's items.
struct SortRec : KeyRec {};

// The entry grid's row items.
struct LTorvenaRec : KeyRec {};

// Compares the keys of two key records of either type, byte by byte as unsigned bytes; when one
// key is the beginning of the other, the shorter one is smaller. Returns 1 when the first key is
// greater, 0 when both are equal, -1 when the first is smaller. A null item counts as a record
// with an empty key, so a list with null items still sorts.
std::int32_t RSort_cmp(const void* item1, const void* item2);

} // namespace torvena
