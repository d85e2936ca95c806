#include "ui/roster_order.h"

#include <QString>
#include <array>
#include <dlfcn.h>
#include <memory>
#include <unicode/ucol.h>

#include "platform/cp1250.h"

namespace torvena {

namespace {

// The entry points of ICU's collation, the library behind QCollator. The toolkit has loaded it
// already; they are taken from the process, so that the program depends on no library the
// toolkit does not bring. The names carry the library's version (ucol_open_72), as the headers
// spell them.
#define TORVENA_NAME_OF(f) TORVENA_QUOTED(f)
#define TORVENA_QUOTED(f) #f

struct Collation {
    decltype(&ucol_open) open = nullptr;
    decltype(&ucol_close) close = nullptr;
    decltype(&ucol_setAttribute) setAttribute = nullptr;
    decltype(&ucol_getSortKey) getSortKey = nullptr;

    Collation()
    {
        find(open, TORVENA_NAME_OF(ucol_open));
        find(close, TORVENA_NAME_OF(ucol_close));
        find(setAttribute, TORVENA_NAME_OF(ucol_setAttribute));
        find(getSortKey, TORVENA_NAME_OF(ucol_getSortKey));
    }
    bool found() const { return open && close && setAttribute && getSortKey; }

private:
    template <class F>
    static void find(F& f, const char* name)
    {
        f = reinterpret_cast<F>(::dlsym(RTLD_DEFAULT, name));
    }
};

const Collation& collation()
{
    static const Collation c;
    return c;
}

// Windows-1250 gives every byte one character; the table of them is taken once from the code
// page's own conversion, so that a line turns into UTF-16 without a string of its own.
struct Utf16Table {
    std::array<UChar, 256> chars{};
    bool byteForByte = true;

    Utf16Table()
    {
        for (int b = 0; b < 256; ++b) {
            const QString one = fromCp1250(std::string(1, char(b)));
            if (one.size() == 1)
                chars[std::size_t(b)] = UChar(one.front().unicode());
            else
                byteForByte = false;
        }
    }
};

// The Slovak collator as QCollator sets it up for a case-insensitive comparison: accents count,
// letter case does not, spaces and punctuation count, digits one by one.
class SlovakOrder {
public:
    static std::shared_ptr<SlovakOrder> make()
    {
        const Collation& icu = collation();
        if (!icu.found())
            return nullptr;
        UErrorCode status = U_ZERO_ERROR;
        UCollator* c = icu.open("sk_SK", &status);
        if (U_FAILURE(status) || !c)
            return nullptr;
        auto order = std::make_shared<SlovakOrder>(c);
        // Every Windows-1250 text is in the form ICU collates correctly without normalizing it
        // first (each character is precomposed or a mark of its own that combines with nothing),
        // so normalizing would only cost time.
        icu.setAttribute(c, UCOL_NORMALIZATION_MODE, UCOL_OFF, &status);
        icu.setAttribute(c, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        icu.setAttribute(c, UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
        icu.setAttribute(c, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        return U_FAILURE(status) ? nullptr : order;
    }

    explicit SlovakOrder(UCollator* collator) : collator_(collator) {}
    ~SlovakOrder() { collation().close(collator_); }
    SlovakOrder(const SlovakOrder&) = delete;
    SlovakOrder& operator=(const SlovakOrder&) = delete;

    // The line's sort key appended to `key`, without the zero byte that ends every ICU key: no
    // other byte of a key is zero, so the keys still compare as the lines do.
    void appendKey(std::string_view line, std::string& key)
    {
        static const Utf16Table table;
        if (table.byteForByte) {
            text_.resize(line.size());
            for (std::size_t i = 0; i < line.size(); ++i)
                text_[i] = table.chars[static_cast<unsigned char>(line[i])];
        } else {
            const QString decoded = fromCp1250(line);
            text_.assign(reinterpret_cast<const char16_t*>(decoded.utf16()), std::size_t(decoded.size()));
        }
        const std::size_t at = key.size();
        // About two bytes a character; the library says how many when that is not enough.
        std::size_t room = 2 * text_.size() + 16;
        for (;;) {
            key.resize(at + room);
            const int32_t n = collation().getSortKey(collator_, text_.data(), int32_t(text_.size()),
                                                     reinterpret_cast<uint8_t*>(key.data() + at), int32_t(room));
            if (n <= 0) {
                key.resize(at);
                return;
            }
            if (std::size_t(n) <= room) {
                key.resize(at + std::size_t(n) - 1);
                return;
            }
            room = std::size_t(n);
        }
    }

private:
    UCollator* collator_;
    std::u16string text_; // the line being keyed, in UTF-16
};

} // namespace

TListBox::LineKey slovakLineOrder()
{
    if (std::shared_ptr<SlovakOrder> order = SlovakOrder::make())
        return [order](std::string_view line, std::string& key) { order->appendKey(line, key); };
    // A toolkit without ICU: letter case still ignored, in the order of the characters.
    return [](std::string_view line, std::string& key) {
        const QString folded = fromCp1250(line).toCaseFolded();
        for (const QChar c : folded) {
            key.push_back(char(c.unicode() >> 8));
            key.push_back(char(c.unicode() & 0xFF));
        }
    };
}

} // namespace torvena
