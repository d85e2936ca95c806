#pragma once
// A short owned text kept in place: up to N bytes in the object itself, so that a record or a cell
// that holds one is a single allocation or none; a longer text is kept on the heap, the place then
// holding where. Its alignment is that of a byte, so it packs tightly beside other fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace torvena {

template <std::size_t N>
class InlineText {
    static_assert(N >= sizeof(std::string*) && N < 0xFF, "room for the heap pointer, sizes below the mark");

public:
    InlineText() = default;
    InlineText(const InlineText& other) { assign(other.view()); }
    InlineText(InlineText&& other) noexcept { take(other); }
    InlineText& operator=(const InlineText& other)
    {
        if (this != &other)
            assign(other.view());
        return *this;
    }
    InlineText& operator=(InlineText&& other) noexcept
    {
        if (this != &other) {
            delete heapText();
            take(other);
        }
        return *this;
    }
    ~InlineText() { delete heapText(); }

    void assign(std::string_view text)
    {
        std::string* heap = heapText();
        if (text.size() <= N) {
            // The text may lie in this one's own bytes (a part of itself): copied before they go.
            std::memmove(place_, text.data(), text.size());
            size_ = std::uint8_t(text.size());
            delete heap;
            return;
        }
        if (heap) {
            heap->assign(text);
            return;
        }
        heap = new std::string(text);
        std::memcpy(place_, &heap, sizeof heap);
        size_ = Long;
    }

    std::string_view view() const
    {
        return size_ == Long ? std::string_view(*heapText()) : std::string_view(place_, size_);
    }
    const char* data() const { return view().data(); }
    std::size_t size() const { return view().size(); }
    bool empty() const { return size_ == 0; }

private:
    static constexpr std::uint8_t Long = 0xFF;
    // The text on the heap, null while it is in place.
    std::string* heapText() const
    {
        std::string* text = nullptr;
        if (size_ == Long)
            std::memcpy(&text, place_, sizeof text);
        return text;
    }
    // Moves the other text's bytes here and leaves it empty.
    void take(InlineText& other) noexcept
    {
        size_ = other.size_;
        std::memcpy(place_, other.place_, size_ == Long ? sizeof(std::string*) : size_);
        other.size_ = 0;
    }

    std::uint8_t size_ = 0; // Long: the text is on the heap
    char place_[N] = {};
};

} // namespace torvena
