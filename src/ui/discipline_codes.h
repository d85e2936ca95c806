#pragma once
// What the discipline look-up list says of each stored discipline code, looked up once per code:
// a race has a few hundred disciplines at most, and the grid's refill and the listing meet each of
// them again and again.
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace torvena {

template <class Value>
class DisciplineCodes {
public:
    // What `lookUp(code)` (a std::optional<Value>) gave for the code, asked once per code; null
    // when it gave nothing.
    template <class LookUp>
    const Value* find(std::string_view code, LookUp&& lookUp)
    {
        const std::uint32_t packed = pack(code);
        auto it = known_.find(packed);
        // A code longer than a stored one (three bytes) is no stored code: asked every time.
        if (it == known_.end() || code.size() > 3)
            it = known_.insert_or_assign(packed, lookUp(code)).first;
        return it->second ? &*it->second : nullptr;
    }

    // Forgets every answer, for a look-up list that may have changed.
    void clear() { known_.clear(); }

private:
    // A stored code has three bytes at most: its length and bytes make one number.
    static std::uint32_t pack(std::string_view code)
    {
        std::uint32_t packed = std::uint32_t(code.size()) << 24;
        for (std::size_t i = 0; i < code.size() && i < 3; ++i)
            packed |= std::uint32_t(static_cast<unsigned char>(code[i])) << (16 - 8 * i);
        return packed;
    }

    std::unordered_map<std::uint32_t, std::optional<Value>> known_;
};

} // namespace torvena
