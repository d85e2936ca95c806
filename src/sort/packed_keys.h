#pragma once
// Sort keys of many texts, back to back in one buffer, and their order: made for one sorting and
// dropped after it, so that a list keeps no key of its own.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace torvena {

class PackedKeys {
public:
    explicit PackedKeys(std::size_t expected = 0)
    {
        starts_.reserve(expected + 1);
        starts_.push_back(0);
    }

    void reserveBytes(std::size_t bytes) { bytes_.reserve(bytes); }

    // The buffer the next key is appended to; end it with close().
    std::string& open() { return bytes_; }
    void close() { starts_.push_back(bytes_.size()); }

    std::size_t size() const { return starts_.size() - 1; }
    std::string_view operator[](std::size_t i) const
    {
        return {bytes_.data() + starts_[i], starts_[i + 1] - starts_[i]};
    }

private:
    std::string bytes_;
    std::vector<std::size_t> starts_;
};

// The keys' numbers in ascending order of their keys compared byte by byte (a key that ends where
// another goes on comes first), equal keys in ascending order of number.
std::vector<std::uint32_t> orderOfKeys(const PackedKeys& keys);

} // namespace torvena
