/*
 * Parses a JSON document by recursive descent into a tree of JsonValue. One Reader makes one pass
 * over the text; its reading methods share the offset at_ and leave it just behind what they have
 * read. readValue looks at the first character and hands over to the readers of objects, lists,
 * texts and numbers, and the first two call it again for what they contain. The first mistake
 * throws JsonError with its place, so no partly built value reaches the caller. The Reader keeps
 * only a view, so the document must outlive the call.
 */
#include "json_reader.h"

#include <charconv>
#include <system_error>

#include "utf8_text.h"

namespace torvena {

const JsonValue* JsonValue::member(std::string_view name) const
{
    for (const auto& [key, value] : members)
        if (key == name)
            return &value;
    return nullptr;
}

namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    JsonValue document()
    {
        if (text_.starts_with("\xEF\xBB\xBF"))
            at_ = 3;
        skipSpace();
        if (at_ == text_.size())
            fail("the document is empty");
        // The depth counts the lists and objects around a value, none for the outermost.
        JsonValue value = readValue(0);
        skipSpace();
        if (at_ != text_.size())
            fail("more follows after the document's one value");
        return value;
    }

private:
    [[noreturn]] void fail(const std::string& what) const { failAt(at_, what); }

    // Line and column are worked out only here, by going over the text again from its start, so
    // reading itself keeps no count of them. A character adds one column whatever its length in
    // bytes: an error right after a "ž" that begins a later line is at column 2.
    [[noreturn]] void failAt(std::size_t offset, const std::string& what) const
    {
        std::size_t line = 1, column = 1;
        char32_t cp = 0;
        for (std::size_t i = 0; i < offset;) {
            if (text_[i] == '\n') {
                ++line;
                column = 1;
                ++i;
            } else {
                decodeUtf8(text_, i, cp);
                ++column;
            }
        }
        throw JsonError(what, offset, line, column);
    }

    bool atEnd() const { return at_ == text_.size(); }
    char peek() const { return text_[at_]; }

    void skipSpace()
    {
        while (!atEnd() && (peek() == ' ' || peek() == '\t' || peek() == '\n' || peek() == '\r'))
            ++at_;
    }

    // What stands at the current place, for a message: "the end of the document" or "'x'".
    std::string found() const
    {
        if (atEnd())
            return "the end of the document";
        const unsigned char c = static_cast<unsigned char>(peek());
        // Named by its code, since the character itself would not show in a message: a tab gives
        // 0x09.
        if (c < 0x20 || c == 0x7F) {
            static const char digits[] = "0123456789ABCDEF";
            return std::string("the control character 0x") + digits[c >> 4] + digits[c & 0xF];
        }
        std::size_t end = at_;
        char32_t cp = 0;
        if (!decodeUtf8(text_, end, cp))
            return "a byte that is not UTF-8";
        return "'" + std::string(text_.substr(at_, end - at_)) + "'";
    }

    // Skips space before it looks, so an error points at the unexpected character and not at the
    // gap before it.
    void expect(char c, const char* what)
    {
        skipSpace();
        if (atEnd() || peek() != c)
            fail(std::string("expected ") + what + ", found " + found());
        ++at_;
    }

    JsonValue readValue(int depth)
    {
        skipSpace();
        if (atEnd())
            fail("the document ends where a value should be");
        const char c = peek();
        if (c == '{' || c == '[') {
            // Checked before the recursion: with 256 levels already open the next bracket fails
            // here, and the stack grows no further.
            if (depth == MaxJsonDepth)
                fail("lists and objects nested more than " + std::to_string(MaxJsonDepth) + " deep");
            return c == '{' ? readObject(depth + 1) : readList(depth + 1);
        }
        JsonValue value;
        if (c == '"') {
            value.kind = JsonValue::Kind::Text;
            value.text = readText();
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = JsonValue::Kind::Number;
            value.number = readNumber();
        } else if (readWord("true")) {
            value.kind = JsonValue::Kind::Boolean;
            value.boolean = true;
        } else if (readWord("false")) {
            // A new JsonValue starts with boolean false and kind Null, so the word false needs
            // only its kind set and null needs nothing.
            value.kind = JsonValue::Kind::Boolean;
        } else if (!readWord("null")) {
            fail("expected a value (a text in quotes, a number, an object, a list, true, false or null), found " +
                 found());
        }
        return value;
    }

    // Moves at_ only on a match, so after a refusal the caller can try the next word from the same
    // place.
    bool readWord(std::string_view word)
    {
        if (!text_.substr(at_).starts_with(word))
            return false;
        const std::size_t end = at_ + word.size();
        // "trueish" is no word of JSON.
        if (end < text_.size() && ((text_[end] >= 'a' && text_[end] <= 'z') || (text_[end] >= 'A' && text_[end] <= 'Z')))
            return false;
        at_ = end;
        return true;
    }

    // Called with at_ on the opening brace. Members of the same name are all kept, in order;
    // refusing them is left to the caller.
    JsonValue readObject(int depth)
    {
        JsonValue object;
        object.kind = JsonValue::Kind::Object;
        ++at_; // {
        skipSpace();
        if (!atEnd() && peek() == '}') {
            ++at_;
            return object;
        }
        // A comma leads back to the demand for a name, so {"a": 1,} fails on its closing brace.
        for (;;) {
            skipSpace();
            if (atEnd() || peek() != '"')
                fail("expected a member's name in quotes, found " + found());
            std::string name = readText();
            expect(':', "':' after the member's name");
            JsonValue value = readValue(depth);
            object.members.emplace_back(std::move(name), std::move(value));
            skipSpace();
            if (!atEnd() && peek() == ',') {
                ++at_;
                continue;
            }
            expect('}', "',' or '}' after the member");
            return object;
        }
    }

    JsonValue readList(int depth)
    {
        JsonValue list;
        list.kind = JsonValue::Kind::List;
        ++at_; // [
        skipSpace();
        if (!atEnd() && peek() == ']') {
            ++at_;
            return list;
        }
        for (;;) {
            // After a comma a value must follow, and readValue does not take ']' for one, so [1,]
            // fails.
            list.items.push_back(readValue(depth));
            skipSpace();
            if (!atEnd() && peek() == ',') {
                ++at_;
                continue;
            }
            expect(']', "',' or ']' after the list's entry");
            return list;
        }
    }

    // The four hex digits of a \u escape.
    char32_t readHex4()
    {
        char32_t value = 0;
        for (int i = 0; i < 4; ++i, ++at_) {
            if (atEnd())
                fail("the document ends inside a \\u escape");
            const char c = peek();
            // A new digit moves the earlier ones up four bits: 20AC goes through 0x2, 0x20 and
            // 0x20A to 0x20AC.
            value <<= 4;
            if (c >= '0' && c <= '9')
                value |= char32_t(c - '0');
            else if (c >= 'a' && c <= 'f')
                value |= char32_t(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F')
                value |= char32_t(c - 'A' + 10);
            else
                fail("a \\u escape needs four hex digits, found " + found());
        }
        return value;
    }

    std::string readText()
    {
        // Kept for a text that is never closed: the error then points at its opening quote, which
        // helps more than the end of the document.
        const std::size_t start = at_;
        ++at_; // "
        std::string out;
        for (;;) {
            if (atEnd())
                failAt(start, "a text that is not closed with '\"'");
            const unsigned char c = static_cast<unsigned char>(peek());
            if (c == '"') {
                ++at_;
                return out;
            }
            if (c < 0x20)
                fail("a control character inside a text, found " + found() + " (write a line break as \\n, a tab as \\t)");
            if (c != '\\') {
                // decodeUtf8 moves at_, so the start is kept, both to copy the character's bytes
                // and to place the error.
                const std::size_t from = at_;
                char32_t cp = 0;
                if (!decodeUtf8(text_, at_, cp))
                    failAt(from, "a byte that is not UTF-8 inside a text (the file must be saved as UTF-8)");
                out.append(text_.substr(from, at_ - from));
                continue;
            }
            // The place of the backslash, so that an error in a surrogate pair points at the start
            // of its first escape.
            const std::size_t escape = at_;
            ++at_;
            if (atEnd())
                fail("the document ends inside an escape");
            const char e = peek();
            ++at_;
            switch (e) {
            case '"': out += '"'; break;
            case '\\': out += '\\'; break;
            case '/': out += '/'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                char32_t cp = readHex4();
                // A second half alone is refused first and a first half must find its partner, so
                // no surrogate reaches appendUtf8.
                if (cp >= 0xDC00 && cp <= 0xDFFF)
                    failAt(escape, "a \\u escape of a second half of a surrogate pair without its first half");
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (!text_.substr(at_).starts_with("\\u"))
                        failAt(escape, "a \\u escape of a first half of a surrogate pair without its second half");
                    at_ += 2;
                    const char32_t low = readHex4();
                    if (low < 0xDC00 || low > 0xDFFF)
                        failAt(escape, "a \\u escape of a first half of a surrogate pair without its second half");
                    // The first half carries the upper ten bits and the second the lower ten,
                    // counted from 0x10000: D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                appendUtf8(out, cp);
                break;
            }
            default:
                // Steps back onto the character after the backslash, so that found() and the
                // reported place refer to it.
                --at_;
                fail("'\\' followed by " + found() + ", which is no escape of JSON (a backslash itself is \\\\)");
            }
        }
    }

    // Checks the form by JSON's rules before from_chars converts it, because from_chars also takes
    // forms that JSON forbids, such as "01" or "1.".
    double readNumber()
    {
        const std::size_t start = at_;
        const auto digits = [&] {
            const std::size_t from = at_;
            while (!atEnd() && peek() >= '0' && peek() <= '9')
                ++at_;
            return at_ - from;
        };
        if (peek() == '-')
            ++at_;
        // A leading 0 is the whole integer part, so of "01" only the 0 is taken here and the 1 is
        // left for the check further down.
        if (!atEnd() && peek() == '0') {
            ++at_;
        } else if (digits() == 0) {
            fail("expected a digit, found " + found());
        }
        if (!atEnd() && peek() == '.') {
            ++at_;
            if (digits() == 0)
                fail("expected a digit after the decimal point, found " + found());
        }
        if (!atEnd() && (peek() == 'e' || peek() == 'E')) {
            ++at_;
            if (!atEnd() && (peek() == '+' || peek() == '-'))
                ++at_;
            if (digits() == 0)
                fail("expected a digit of the exponent, found " + found());
        }
        // Digits can be left over only after a leading 0, because digits() takes a whole run.
        if (!atEnd() && peek() >= '0' && peek() <= '9')
            fail("a number may not begin with 0 unless it is 0");
        double value = 0;
        const char* first = text_.data() + start;
        const char* last = text_.data() + at_;
        // from_chars ignores the locale, so the decimal separator is a point on every host. It
        // must use up the whole range that was checked.
        const auto [end, error] = std::from_chars(first, last, value);
        if (error == std::errc::result_out_of_range)
            failAt(start, "a number out of range: " + std::string(first, last));
        if (error != std::errc() || end != last)
            failAt(start, "not a number: " + std::string(first, last));
        return value;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

JsonValue readJson(std::string_view document)
{
    return Reader(document).document();
}

} // namespace torvena
