#include "output_fixtures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sys/stat.h>

#include "data/records.h"

namespace torvena::output_test {


std::optional<std::string> readBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out)
        throw std::runtime_error("cannot write " + path);
}

void makeReadOnly(const std::string& path)
{
    if (::chmod(path.c_str(), 0444) != 0)
        throw std::runtime_error("cannot change the mode of " + path);
}

namespace {

template <std::size_t N>
void setText(ShortString<N>& field, const std::string& text)
{
    if (text.size() > N)
        throw std::invalid_argument("fixture text wider than its field: " + text);
    field.len = std::uint8_t(text.size());
    std::memcpy(field.text, text.data(), text.size());
}

std::string bytesOf(const TEntryRec& rec) { return std::string(reinterpret_cast<const char*>(rec.bytes), sizeof rec); }

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}

std::string padTo(std::string s, std::size_t width)
{
    if (s.size() < width)
        s.append(width - s.size(), ' ');
    return s;
}

} // namespace

std::string headerRecord(const std::string& raceName, const std::string& raceExtra, const std::string& raceFrom)
{
    TEntryRec rec;
    std::memset(rec.bytes, 'X', sizeof rec.bytes);
    rec.header.RecKind = 0;
    setText(rec.header.RaceName, raceName);
    setText(rec.header.RaceExtra, raceExtra);
    setText(rec.header.RaceFrom, raceFrom);
    return bytesOf(rec);
}

std::string entryRecord(const EntryImage& entry)
{
    TEntryRec rec;
    std::memset(rec.bytes, 'X', sizeof rec.bytes);
    rec.entry.RecKind = 0;
    rec.entry.AthleteNo.set(4711);
    setText(rec.entry.AthleteName, entry.name);
    setText(rec.entry.AthleteBorn, entry.born);
    setText(rec.entry.ClubCode, entry.club);
    setText(rec.entry.DiscCode, entry.disc);
    rec.entry.EntryActive = entry.active;
    return bytesOf(rec);
}

std::string entriesFileImage(const std::string& header, const std::vector<EntryImage>& entries)
{
    std::string image = header;
    for (const EntryImage& e : entries)
        image += entryRecord(e);
    return image;
}

std::optional<std::string> FakeValueList::valueOf(const std::string& key) const
{
    if (++lookups_ == failAt_)
        throw std::runtime_error("look-up failed");
    for (const std::string& line : lines_) {
        const auto eq = line.find('=');
        if (equalIgnoringAsciiCase(line.substr(0, eq), key))
            return eq == std::string::npos ? std::string() : line.substr(eq + 1);
    }
    return std::nullopt;
}

std::string clubLine(const std::string& code, const std::string& name)
{
    return padTo(code, 10) + "=" + padTo(name, 40);
}

std::string disciplineLine(const std::string& code, const std::string& name, const std::string& category)
{
    return std::string(code.size() < 3 ? 3 - code.size() : 0, ' ') + code + "=" + padTo(name, 20) +
           padTo(category, 30);
}

int CountingFileApi::openReadWrite(const std::string& path, Handle& out, Links links)
{
    return posixFileApi().openReadWrite(path, out, links);
}

int CountingFileApi::create(const std::string& path, Handle& out, Links links, Existing existing)
{
    return posixFileApi().create(path, out, links, existing);
}

int CountingFileApi::readAt(Handle h, std::uint64_t offset, void* buf, std::size_t size, std::size_t& done)
{
    if (++reads == failReadAt_) {
        done = 0;
        return readCode_;
    }
    return posixFileApi().readAt(h, offset, buf, size, done);
}

int CountingFileApi::writeAt(Handle h, std::uint64_t offset, const void* buf, std::size_t size, std::size_t& done)
{
    writeSizes.push_back(size);
    if (++writes == failWriteAt_) {
        done = 0;
        if (writeKeep_ > 0) {
            const int rc = posixFileApi().writeAt(h, offset, buf, std::min(size, writeKeep_), done);
            if (rc)
                return rc;
        }
        return writeCode_;
    }
    return posixFileApi().writeAt(h, offset, buf, size, done);
}

int CountingFileApi::sizeOf(Handle h, std::uint64_t& size) { return posixFileApi().sizeOf(h, size); }

int CountingFileApi::close(Handle h)
{
    ++closes;
    return posixFileApi().close(h);
}

bool CountingFileApi::exists(const std::string& path) { return posixFileApi().exists(path); }

int CountingFileApi::namesIn(const std::string& folder, std::vector<std::string>& out)
{
    return posixFileApi().namesIn(folder, out);
}

} // namespace torvena::output_test
