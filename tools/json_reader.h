#pragma once
// A reader of JSON documents (RFC 8259) for the race description: objects, lists, texts with their
// escapes (\uXXXX, surrogate pairs included), numbers, true, false and null. Strict about the
// form, so that a mistake in a hand-edited file is reported where it is: no comments, no trailing
// commas, no control characters inside a text, well-formed UTF-8 only. A UTF-8 byte order mark at
// the start, which some Windows editors write, is skipped.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace torvena {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, Text, List, Object };

    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0;
    std::string text;                                        // UTF-8
    std::vector<JsonValue> items;                            // of a list
    std::vector<std::pair<std::string, JsonValue>> members;  // of an object, in the document's order

    // The first member of that name; nothing when there is none or this is no object.
    const JsonValue* member(std::string_view name) const;
};

// Where and why a document is not JSON. `offset` counts bytes from the start of the document;
// `line` and `column` (from 1, the column in characters) are what a text editor shows.
class JsonError : public std::runtime_error {
public:
    JsonError(const std::string& what, std::size_t offset, std::size_t line, std::size_t column)
        : std::runtime_error(what), offset(offset), line(line), column(column)
    {
    }

    std::size_t offset, line, column;
};

// The one value the document holds. Throws JsonError. Lists and objects nest at most
// MaxJsonDepth deep, so that no document can exhaust the stack.
inline constexpr int MaxJsonDepth = 256;
JsonValue readJson(std::string_view document);

} // namespace torvena
