/*
 * Extracts the plain text of an RTF document as lines of bytes in the document's own code page,
 * which it reports but does not convert. Reader walks the bytes once: braces push and pop a skip
 * flag for each group, backslashes lead to symbols or control words, and other characters join the
 * current line unless the group is skipped. Malformed input throws RtfError with the byte offset
 * of the mistake.
 */
#include "rtf_text.h"

#include <algorithm>
#include <cstdint>

namespace torvena {

namespace {

constexpr std::size_t MostLettersInAWord = 32;
// Ten digits are enough for the 32-bit limits, and at most 9999999999 fits easily in the 64-bit
// `param`, so the range can be checked after the digits are added up.
constexpr std::size_t MostDigitsInAParameter = 10;

// Groups whose text is not the document's, when their first control word is one of these.
constexpr std::string_view SkippedDestinations[] = {
    "annotation", "colortbl", "fldinst", "fonttbl", "footer",  "footerf",    "footerl",  "footerr",
    "footnote",   "header",   "headerf", "headerl", "headerr", "info",       "listtable", "listoverridetable",
    "object",     "pict",     "revtbl",  "rsidtbl", "stylesheet", "filetbl", "generator", "xmlnstbl",
};

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string hexByte(unsigned char b)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    return std::string("0x") + Hex[b >> 4] + Hex[b & 0xF];
}

// Good for one read() only, which moves the result out. It keeps a view, so the document must
// outlive it.
class Reader {
public:
    explicit Reader(std::string_view document) : doc_(document) {}

    RtfText read()
    {
        // Ensures that the first character opens a group, so skipping_ is not empty while the main
        // loop handles anything later. The version digit is checked in word(): {\rtf2 passes here
        // and fails there.
        if (!doc_.starts_with("{\\rtf"))
            fail(0, "it does not begin with {\\rtf1");
        while (pos_ < doc_.size()) {
            const char c = doc_[pos_];
            if (c == '{') {
                // A new group inherits the skip flag, so groups nested in a skipped one stay
                // skipped; the closing brace brings the outer group's flag back.
                skipping_.push_back(skipping());
                groupStart_ = true;
                ++pos_;
            } else if (c == '}') {
                skipping_.pop_back();
                groupStart_ = false;
                ++pos_;
                if (skipping_.empty())
                    break;
            } else if (c == '\\') {
                backslash();
            } else if (c == '\r' || c == '\n') {
                // Raw line breaks are only layout in RTF. groupStart_ stays as it is, so a control
                // word on the line after a brace still counts as the group's first.
                ++pos_;
            } else {
                if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
                    fail(pos_, "control character " + hexByte(static_cast<unsigned char>(c)) + " in the text");
                put(c);
                groupStart_ = false;
                ++pos_;
            }
        }
        if (!skipping_.empty())
            fail(pos_, "it ends before its groups close (" + std::to_string(skipping_.size()) + " open)");
        for (; pos_ < doc_.size(); ++pos_) {
            const char c = doc_[pos_];
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != '\0')
                fail(pos_, "text after its end");
        }
        // Text after the last line end is a line too, but an empty rest is not: "a\par" gives one
        // line, "a\par b" two.
        if (!line_.empty())
            text_.lines.push_back(std::move(line_));
        return std::move(text_);
    }

private:
    [[noreturn]] static void fail(std::size_t at, const std::string& what) { throw RtfError(at, what); }

    bool skipping() const { return !skipping_.empty() && skipping_.back(); }

    void put(char c)
    {
        if (!skipping())
            line_ += c;
    }

    void endLine()
    {
        if (skipping())
            return;
        text_.lines.push_back(std::move(line_));
        // A moved-from string has no guaranteed content, so it is emptied before the next line
        // starts.
        line_.clear();
    }

    // Called with pos_ on the backslash. Control words return early because word() clears
    // groupStart_ itself, after noting whether it was set.
    void backslash()
    {
        const std::size_t at = pos_;
        if (pos_ + 1 >= doc_.size())
            fail(at, "a backslash at its end");
        const char symbol = doc_[pos_ + 1];
        if (isLetter(symbol)) {
            controlWord();
            return;
        }
        pos_ += 2;
        switch (symbol) {
        case '\\':
        case '{':
        case '}': put(symbol); break;
        case '\'': {
            const int high = pos_ < doc_.size() ? hexValue(doc_[pos_]) : -1;
            const int low = pos_ + 1 < doc_.size() ? hexValue(doc_[pos_ + 1]) : -1;
            if (high < 0 || low < 0)
                fail(at, "\\' is not followed by two hex digits");
            // The two digits make one byte of the document's code page: \'e1 gives 14 * 16 + 1 =
            // 225.
            put(char(high * 16 + low));
            pos_ += 2;
            break;
        }
        case '~': put('\xA0'); break;
        case '_': put('-'); break;
        case '-':
        case ':':
        case '|': break;
        case '*':
            if (!groupStart_)
                fail(at, "\\* does not begin a group");
            // Whatever word follows \*, the group's text is left out.
            skipping_.back() = true;
            break;
        case '\r':
        // A backslash before a raw line break ends the line as \par does. Of a CR LF pair only the
        // CR is taken here; the main loop passes over the LF, so one line ends, not two.
        case '\n': endLine(); break;
        default:
            fail(at, "a backslash before " + hexByte(static_cast<unsigned char>(symbol)) + ", which begins no control word");
        }
        groupStart_ = false;
    }

    // Splits a word into letters, signed number and delimiter: "\ansicpg1250 x" gives the name
    // ansicpg and the parameter 1250, with pos_ left on the x.
    void controlWord()
    {
        const std::size_t at = pos_;
        std::size_t p = pos_ + 1;
        while (p < doc_.size() && isLetter(doc_[p]))
            ++p;
        if (p - (at + 1) > MostLettersInAWord)
            fail(at, "a control word of more than 32 letters");
        const std::string_view name = doc_.substr(at + 1, p - (at + 1));

        bool negative = false;
        // A hyphen is a sign only before a digit; otherwise it stays in the document as text.
        if (p + 1 < doc_.size() && doc_[p] == '-' && isDigit(doc_[p + 1])) {
            negative = true;
            ++p;
        }
        const std::size_t digits = p;
        std::int64_t param = 0;
        while (p < doc_.size() && isDigit(doc_[p])) {
            if (p - digits == MostDigitsInAParameter)
                fail(at, "the parameter of \\" + std::string(name) + " has more than 10 digits");
            param = param * 10 + (doc_[p] - '0');
            ++p;
        }
        const bool hasParam = p > digits;
        if (negative)
            param = -param;
        if (param < INT32_MIN || param > INT32_MAX)
            fail(at, "the parameter of \\" + std::string(name) + " is out of range");
        // Just one space is taken; a second one is text.
        if (p < doc_.size() && doc_[p] == ' ')
            ++p; // the delimiter belongs to the word
        pos_ = p;
        word(at, name, hasParam, int(param));
    }

    void word(std::size_t at, std::string_view name, bool hasParam, int param)
    {
        const bool firstInGroup = groupStart_;
        groupStart_ = false;
        if (!sawRtf_) {
            if (name != "rtf" || !hasParam || param != 1)
                fail(at, "it does not begin with {\\rtf1");
            sawRtf_ = true;
            return;
        }
        // Handled before the skip test, since raw bytes inside a skipped picture may contain
        // braces or backslashes that would upset the group count. pos_ is already past the word
        // and its delimiter.
        if (name == "bin") {
            if (!hasParam || param < 0 || std::size_t(param) > doc_.size() - pos_)
                fail(at, "\\bin does not give the length of the bytes that follow");
            pos_ += std::size_t(param);
            return;
        }
        if (skipping())
            return;
        // These names count only as the first word after the brace; later in a group they are
        // ignored like other unknown words.
        if (firstInGroup &&
            std::find(std::begin(SkippedDestinations), std::end(SkippedDestinations), name) != std::end(SkippedDestinations)) {
            skipping_.back() = true;
            return;
        }
        if (name == "par" || name == "sect" || name == "line")
            endLine();
        else if (name == "tab")
            put('\t');
        else if (name == "ansi")
            text_.codePage = 1252;
        else if (name == "mac")
            text_.codePage = 10000;
        else if (name == "pc")
            text_.codePage = 437;
        else if (name == "pca")
            text_.codePage = 850;
        else if (name == "ansicpg") {
            if (!hasParam || param <= 0)
                fail(at, "\\ansicpg does not name a code page");
            // The last code page word wins: \ansi\ansicpg1250 sets 1252, then 1250.
            text_.codePage = param;
        }
    }

    std::string_view doc_;
    std::size_t pos_ = 0;
    std::vector<bool> skipping_; // one for each open group: its text is not the document's
    bool groupStart_ = false;    // nothing but the brace read yet in the innermost group
    bool sawRtf_ = false;
    RtfText text_;
    std::string line_;
};

} // namespace

RtfError::RtfError(std::size_t offset, const std::string& what)
    : std::runtime_error(what + " (at byte " + std::to_string(offset) + ")"), offset_(offset)
{
}

// The line end follows the last line as well: lines "a" and "b" with "\n" give "a\nb\n", and no
// lines give an empty string.
std::string RtfText::joined(std::string_view lineEnd) const
{
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += lineEnd;
    }
    return text;
}

RtfText readRtfText(std::string_view document) { return Reader(document).read(); }

} // namespace torvena
