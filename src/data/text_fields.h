#pragma once
// Fixed-width fields of Windows-1250 byte strings: bringing a text to its field's width with
// spaces, taking a field out of a line or key by position, and joining fields into a line.
#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace torvena {

// Characters [from, from + count) of `text`, or as many of them as it has: empty when `text` ends
// before `from`, never an error, so a line cut short reads back as short fields.
constexpr std::string_view part(std::string_view text, std::size_t from, std::size_t count = std::string_view::npos)
{
    return from < text.size() ? text.substr(from, count) : std::string_view();
}

// Appends `text`, then spaces until what was appended has `width` characters; a longer text is
// appended whole.
inline void appendPadded(std::string& out, std::string_view text, std::size_t width)
{
    out += text;
    if (text.size() < width)
        out.append(width - text.size(), ' ');
}

// Brings a byte string to `width` characters by appending spaces (never cuts).
inline std::string padded(std::string_view text, std::size_t width)
{
    std::string s;
    s.reserve(std::max(text.size(), width));
    appendPadded(s, text, width);
    return s;
}

inline constexpr std::size_t ToLineEnd = std::string_view::npos;

// A field of a fixed-width line: `width` characters from the 0-based `offset`. A field of width
// ToLineEnd runs to the end of the line and is the line's last.
struct LineField {
    std::size_t offset;
    std::size_t width;

    constexpr std::size_t end() const { return width == ToLineEnd ? ToLineEnd : offset + width; }
    // The field's characters in `line`, or as many of them as the line has.
    constexpr std::string_view in(std::string_view line) const { return part(line, offset, width); }
};

// Builds a line field by field, in the order of the fields: each text is cut to its field's width
// and put after as many spaces as stand between the end of the field before and its own start. A
// text shorter than its field is not filled, so the fields after it move up: the lines' builders
// get texts that are full width already.
class LineBuilder {
public:
    LineBuilder& put(const LineField& field, std::string_view text)
    {
        skipTo(field);
        line_ += part(text, 0, field.width);
        end_ = field.end();
        return *this;
    }

    // The spaces up to where `field` begins, as if the fields before it had been put.
    LineBuilder& skipTo(const LineField& field)
    {
        if (field.offset > end_) {
            line_.append(field.offset - end_, ' ');
            end_ = field.offset;
        }
        return *this;
    }

    // Starts a new line; the text keeps its storage.
    void clear()
    {
        line_.clear();
        end_ = 0;
    }

    const std::string& str() const { return line_; }
    std::string take() { return std::move(line_); }

private:
    std::string line_;
    std::size_t end_ = 0;
};

} // namespace torvena
