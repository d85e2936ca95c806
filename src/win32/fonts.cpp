#include "win32/fonts.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <iterator>
#include <vector>
#include <initializer_list>

#include "ui/shown_whole.h"
#include "win32/win32_text.h"

namespace torvena::win32 {

namespace {

// Letters of the data files that a Western font does not have.
constexpr wchar_t CentralEuropeanLetters[] = L"\u010C\u010D\u010E\u010F\u013D\u013E\u0147\u0148\u0154\u0155\u0160\u0161"
                                             L"\u0164\u0165\u017D\u017E\u0139\u013A\u0150\u0151\u0170\u0171";

struct Candidate {
    HFONT font;
    std::wstring face;
    TEXTMETRICW metrics;
};

bool sameFace(const std::wstring& a, const wchar_t* b) { return ::lstrcmpiW(a.c_str(), b) == 0; }

// The font the system gives for the face, when it is that face and has every letter of the data
// files at the asked height.
bool tryFace(const wchar_t* face, LONG height, LONG weight, DWORD pitch, Candidate& out, bool cellFits = true,
             BYTE quality = DEFAULT_QUALITY)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = EASTEUROPE_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = quality;
    lf.lfPitchAndFamily = BYTE(pitch);
    ::lstrcpynW(lf.lfFaceName, face, LF_FACESIZE);
    HFONT font = ::CreateFontIndirectW(&lf);
    if (!font)
        return false;
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    wchar_t got[LF_FACESIZE] = {};
    ::GetTextFaceW(dc, LF_FACESIZE, got);
    TEXTMETRICW tm{};
    ::GetTextMetricsW(dc, &tm);
    bool ok = sameFace(got, face) && tm.tmCharSet == EASTEUROPE_CHARSET;
    // Height: a positive height asks for the character cell, which a raster face may not have.
    if (ok && cellFits && height > 0 && tm.tmHeight > height)
        ok = false;
    if (ok && (tm.tmPitchAndFamily & TMPF_TRUETYPE)) {
        WORD glyphs[std::size(CentralEuropeanLetters) - 1];
        const DWORD n = ::GetGlyphIndicesW(dc, CentralEuropeanLetters, int(std::size(glyphs)), glyphs,
                                           GGI_MARK_NONEXISTING_GLYPHS);
        if (n == GDI_ERROR)
            ok = false;
        for (DWORD i = 0; ok && i < n; ++i)
            ok = glyphs[i] != 0xFFFF;
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    if (!ok) {
        ::DeleteObject(font);
        return false;
    }
    out = {font, got, tm};
    return true;
}

ChosenFont chosen(const Candidate& c, int lineHeight) { return {c.font, c.face, lineHeight, 0}; }

} // namespace

namespace {

// The widest of the texts, each less its room, at the font: above 0 when one does not fit.
int overflowOf(HFONT font, const std::vector<TextRoom>& texts)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    int worst = -1;
    for (const TextRoom& t : texts) {
        SIZE size{};
        ::GetTextExtentPoint32W(dc, t.text.c_str(), int(t.text.size()), &size);
        worst = std::max(worst, int(size.cx) - t.room);
    }
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    return worst;
}

} // namespace

ChosenFont formFont(const Scale& scale, bool bold, const std::vector<TextRoom>& captions, int largest)
{
    const LONG weight = bold ? FW_BOLD : FW_NORMAL;
    if (largest <= 0)
        largest = scale.px(layout::FormFontSize);
    const int smallest = scale.px(layout::SmallestFormFont);
    for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma", L"Segoe UI", L"Arial",
                                L"Liberation Sans", L"DejaVu Sans"}) {
        Candidate c;
        if (!tryFace(face, -largest, weight, DEFAULT_PITCH, c))
            continue;
        // The face at the largest size at which every caption fits (ui/shown_whole.h).
        ::DeleteObject(c.font);
        const int size = layout::largestFitting(largest, smallest, [&](int height) {
            Candidate tried;
            if (!tryFace(face, -height, weight, DEFAULT_PITCH, tried))
                return false;
            const bool fits = overflowOf(tried.font, captions) <= 0;
            ::DeleteObject(tried.font);
            return fits;
        });
        if (!tryFace(face, -size, weight, DEFAULT_PITCH, c))
            continue;
        ChosenFont font = chosen(c, int(c.metrics.tmHeight));
        font.size = size;
        return font;
    }
    // The system's own message font at the form's size.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW lf = metrics.lfMessageFont;
    lf.lfHeight = -largest;
    lf.lfWeight = weight;
    return {::CreateFontIndirectW(&lf), lf.lfFaceName, scale.px(13), 0, largest};
}

HFONT fittedFont(HFONT base, const std::wstring& text, int width, const Scale& scale)
{
    LOGFONTW lf{};
    if (!base || !::GetObjectW(base, sizeof lf, &lf) || overflowOf(base, {{text, width}}) <= 0)
        return nullptr;
    const auto sized = [&lf](int height) {
        LOGFONTW at = lf;
        at.lfHeight = -height;
        return ::CreateFontIndirectW(&at);
    };
    const int size = layout::largestFitting(std::abs(int(lf.lfHeight)) - 1, scale.px(layout::SmallestFormFont),
                                            [&](int height) {
                                                HFONT font = sized(height);
                                                const bool fits = font && overflowOf(font, {{text, width}}) <= 0;
                                                if (font)
                                                    ::DeleteObject(font);
                                                return fits;
                                            });
    return sized(size);
}

namespace {

// The ink of every printable Windows-1250 character of a TrueType font: how far it reaches above
// and below the baseline, in pixels. False for a font whose glyphs cannot be measured (a raster
// font), which then goes by its character cell.
bool inkOf(HDC dc, int& above, int& below)
{
    above = 0;
    below = 0;
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    for (int b = 0x21; b < 0x100; ++b) {
        const char byte = char(b);
        wchar_t ch;
        if (b == 0xA0 || b == 0xAD || ::MultiByteToWideChar(1250, MB_ERR_INVALID_CHARS, &byte, 1, &ch, 1) != 1)
            continue;
        GLYPHMETRICS gm;
        if (::GetGlyphOutlineW(dc, ch, GGO_METRICS, &gm, 0, nullptr, &identity) == GDI_ERROR)
            return false;
        if (gm.gmBlackBoxY == 0)
            continue;
        above = std::max(above, int(gm.gmptGlyphOrigin.y));
        below = std::max(below, int(gm.gmBlackBoxY) - int(gm.gmptGlyphOrigin.y));
    }
    return above > 0;
}

} // namespace

namespace {

// What a list's line or a grid cell takes from its width besides the text: the list's sunken
// frame, its scroll bar and the gap before the text; the grid's text margin and its line. And a
// pixel after the text, so that its last character does not touch the scroll bar or the next
// column.
int chromeOf(const layout::LineRun& run, const Scale& scale)
{
    if (run.gridColumn >= 0)
        return scale.px(layout::LineTextLeft) + 1 + 1;
    const int scrollBar = std::max(::GetSystemMetrics(SM_CXVSCROLL), scale.px(17));
    return 2 * ::GetSystemMetrics(SM_CXEDGE) + scrollBar + scale.px(layout::LineTextLeft) + 1;
}

// Every line and field that must show whole fits at this width of a character cell: a fixed-pitch
// face draws every character at the same advance.
bool runsFit(int cellWidth, const Scale& scale)
{
    for (const layout::LineRun& run : layout::LineRuns)
        if (run.characters * cellWidth + chromeOf(run, scale) > scale.px(run.width))
            return false;
    return true;
}

// The letters with marks of the data files, each beside its base letter. At some small sizes a
// face's hinting merges a mark into its letter (Liberation Mono drops the caron of Č, Ď, Š at a
// cell of 10 and 11 pixels), and a name then reads as another.
constexpr wchar_t Marked[] = L"\u010C\u010E\u0160\u017D\u0164\u0147\u013D\u0139\u0154\u00C1\u00C4\u00C9\u00CD"
                             L"\u00D3\u00D4\u00DA\u00DD\u010D\u010F\u0161\u017E\u0165\u0148\u013E\u013A\u0155"
                             L"\u00E1\u00E4\u00E9\u00ED\u00F3\u00F4\u00FA\u00FD";
constexpr wchar_t Bases[] = L"CDSZTNLLRAAEIOOUYcdsztnllraaeioouy";
static_assert(std::size(Marked) == std::size(Bases));

// Whether every marked letter is drawn differently from its base letter in the font.
bool marksDistinct(HFONT font, int cellWidth, int cellHeight)
{
    const int count = int(std::size(Marked)) - 1;
    // One letter in every other cell, so that no letter's ink reaches another's.
    const int width = (2 * count + 1) * cellWidth, height = 2 * cellHeight;
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    bool distinct = true;
    HDC screen = ::GetDC(nullptr);
    HDC dc = ::CreateCompatibleDC(screen);
    std::vector<std::vector<DWORD>> pictures;
    for (const wchar_t* letters : {Marked, Bases}) {
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (!bitmap) {
            distinct = false;
            break;
        }
        HGDIOBJ oldBitmap = ::SelectObject(dc, bitmap);
        HGDIOBJ oldFont = ::SelectObject(dc, font);
        RECT all{0, 0, width, height};
        ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SetBkMode(dc, TRANSPARENT);
        for (int i = 0; i < count; ++i)
            ::TextOutW(dc, (2 * i + 1) * cellWidth, cellHeight / 2, letters + i, 1);
        ::GdiFlush();
        const auto* pixels = static_cast<const DWORD*>(bits);
        pictures.emplace_back(pixels, pixels + std::size_t(width) * std::size_t(height));
        ::SelectObject(dc, oldFont);
        ::SelectObject(dc, oldBitmap);
        ::DeleteObject(bitmap);
    }
    for (int i = 0; distinct && pictures.size() == 2 && i < count; ++i) {
        bool same = true;
        const int left = 2 * i * cellWidth + cellWidth / 2, right = left + 2 * cellWidth;
        for (int y = 0; y < height && same; ++y)
            for (int x = left; x < right && same; ++x)
                same = pictures[0][std::size_t(y * width + x)] == pictures[1][std::size_t(y * width + x)];
        distinct = !same;
    }
    ::DeleteDC(dc);
    ::ReleaseDC(nullptr, screen);
    return distinct && pictures.size() == 2;
}

// The font with its ink in the middle of the line.
ChosenFont centred(const Candidate& sized, int cell, int line, int above, int below)
{
    const int baseline = (line - (above + below)) / 2 + above;
    ChosenFont font{sized.font, sized.face, line, baseline - int(sized.metrics.tmAscent)};
    font.size = cell;
    return font;
}

// The largest font of a TrueType face that fits: the ink of every character in the line, every
// run in its control, every mark distinct. None (a null font) when no size from 20 pixels at
// 96 dpi down to the smallest the lines allow does.
ChosenFont largestLineFont(const wchar_t* face, const Scale& scale, int line, int& inkAbove, int& inkBelow)
{
    for (int cell = scale.px(20); cell >= scale.px(layout::SmallestLineFont); --cell) {
        Candidate sized;
        if (!tryFace(face, cell, FW_NORMAL, FIXED_PITCH | FF_MODERN, sized, false))
            continue;
        bool fits = runsFit(int(sized.metrics.tmAveCharWidth), scale);
        int above = 0, below = 0;
        if (fits) {
            HDC dc = ::GetDC(nullptr);
            HGDIOBJ old = ::SelectObject(dc, sized.font);
            fits = inkOf(dc, above, below) && above + below <= line;
            ::SelectObject(dc, old);
            ::ReleaseDC(nullptr, dc);
        }
        fits = fits && marksDistinct(sized.font, int(sized.metrics.tmAveCharWidth), int(sized.metrics.tmHeight));
        if (fits) {
            inkAbove = above;
            inkBelow = below;
            return centred(sized, cell, line, above, below);
        }
        ::DeleteObject(sized.font);
    }
    return {};
}

// What tells one face's file from another, as the face itself says it: its 'head' table holds the
// checksum of the whole file, the face's revision and the dates it was made and changed. Empty for
// a face without one.
std::string faceIdentity(HFONT font)
{
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, font);
    unsigned char head[54] = {};
    const DWORD got = ::GetFontData(dc, 0x64616568 /* 'head' */, 0, head, sizeof head);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    if (got != sizeof head)
        return {};
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (const unsigned char b : head)
        hex += digits[b >> 4], hex += digits[b & 15];
    return hex;
}

// Everything besides the face that the chosen size depends on: the resolution, the frames and
// scroll bars the runs lose, and how the system smooths the glyphs the marks are drawn with.
std::string measureConditions(const Scale& scale)
{
    BOOL smoothing = FALSE;
    UINT smoothingType = 0;
    ::SystemParametersInfoW(SPI_GETFONTSMOOTHING, 0, &smoothing, 0);
    ::SystemParametersInfoW(SPI_GETFONTSMOOTHINGTYPE, 0, &smoothingType, 0);
    return "dpi " + std::to_string(scale.dpi()) + " scroll bar " + std::to_string(::GetSystemMetrics(SM_CXVSCROLL)) +
           " edge " + std::to_string(::GetSystemMetrics(SM_CXEDGE)) + " smoothing " + std::to_string(smoothing) + " " +
           std::to_string(smoothingType);
}

// A face's figure as kept: the size chosen and the ink at it, or none that fits.
std::string figureOf(const ChosenFont& font, int above, int below)
{
    if (!font.font)
        return "none fits";
    return "size " + std::to_string(font.size) + " ink " + std::to_string(above) + " " + std::to_string(below);
}

// The face's font from its kept figure, when the face at the kept size still reaches as far as it
// did. False when the figure does not hold: the face is measured again.
bool fromFigure(const wchar_t* face, const std::string& figure, int line, ChosenFont& out)
{
    if (figure == "none fits") {
        out = {};
        return true;
    }
    int cell = 0, above = 0, below = 0;
    char rest = 0;
    if (std::sscanf(figure.c_str(), "size %d ink %d %d%c", &cell, &above, &below, &rest) != 3 || cell <= 0)
        return false;
    Candidate sized;
    if (!tryFace(face, cell, FW_NORMAL, FIXED_PITCH | FF_MODERN, sized, false))
        return false;
    int nowAbove = 0, nowBelow = 0;
    HDC dc = ::GetDC(nullptr);
    HGDIOBJ old = ::SelectObject(dc, sized.font);
    const bool measured = inkOf(dc, nowAbove, nowBelow);
    ::SelectObject(dc, old);
    ::ReleaseDC(nullptr, dc);
    if (!measured || nowAbove != above || nowBelow != below) {
        ::DeleteObject(sized.font);
        return false;
    }
    out = centred(sized, cell, line, above, below);
    return true;
}

std::wstring figuresFile; // none: nothing is kept

KeptFigures& keptFigures()
{
    static KeptFigures kept(fontFiguresVersion());
    return kept;
}

// A file that cannot be written leaves the next start to measure again.
void saveKeptFigures()
{
    if (figuresFile.empty())
        return;
    const auto slash = figuresFile.find_last_of(L"\\/");
    if (slash != std::wstring::npos)
        ::CreateDirectoryW(figuresFile.substr(0, slash).c_str(), nullptr);
    const std::wstring written = figuresFile + L".new";
    HANDLE file = ::CreateFileW(written.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    const std::string text = keptFigures().text();
    DWORD wrote = 0;
    const bool whole = ::WriteFile(file, text.data(), DWORD(text.size()), &wrote, nullptr) && wrote == text.size();
    ::CloseHandle(file);
    if (!whole || !::MoveFileExW(written.c_str(), figuresFile.c_str(), MOVEFILE_REPLACE_EXISTING))
        ::DeleteFileW(written.c_str());
}

} // namespace

std::string fontFiguresVersion()
{
    // The second number counts the changes to how the fonts are measured and chosen.
    return TORVENA_VERSION "/win32-1";
}

void keepFontFiguresIn(const std::wstring& file)
{
    figuresFile = file;
    std::string text;
    HANDLE kept = file.empty() ? INVALID_HANDLE_VALUE
                               : ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                               FILE_ATTRIBUTE_NORMAL, nullptr);
    if (kept != INVALID_HANDLE_VALUE) {
        char buffer[4096];
        DWORD got = 0;
        while (text.size() < (1u << 20) && ::ReadFile(kept, buffer, sizeof buffer, &got, nullptr) && got > 0)
            text.append(buffer, got);
        ::CloseHandle(kept);
    }
    keptFigures().read(text);
}

ChosenFont lineFont(const Scale& scale)
{
    if (figuresFile.empty()) {
        KeptFigures none(fontFiguresVersion());
        return lineFont(scale, none);
    }
    const std::string before = keptFigures().text();
    ChosenFont font = lineFont(scale, keptFigures());
    if (keptFigures().text() != before)
        saveKeptFigures();
    return font;
}

ChosenFont lineFont(const Scale& scale, KeptFigures& kept)
{
    // Lines are 13 pixels. The size is the largest at which the ink of every character, the marks
    // on capitals included, fits the line, every list line and grid field that must show whole
    // fits its control (ui/shown_whole.h), and no mark merges into its letter: a face's character
    // cell says little about where its accents reach. Of the faces the machine has, the one that
    // allows the largest such size; of equal ones, the first.
    const int line = scale.px(layout::ListLineHeight);
    ChosenFont best;
    for (const wchar_t* face : {L"Courier", L"Courier New", L"Liberation Mono", L"Cousine", L"DejaVu Sans Mono",
                                L"Nimbus Mono PS", L"FreeMono"}) {
        Candidate c;
        if (!tryFace(face, line, FW_NORMAL, FIXED_PITCH | FF_MODERN, c))
            continue;
        const bool trueType = (c.metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
        ChosenFont font;
        if (!trueType) {
            // A raster face: its cell fits, as tried, and it has no other size to offer.
            if (runsFit(int(c.metrics.tmAveCharWidth), scale)) {
                font = {c.font, c.face, line, (line - int(c.metrics.tmHeight)) / 2, int(c.metrics.tmHeight)};
                c.font = nullptr;
            }
        } else {
            // A TrueType face's figure is kept under its file and the conditions it was measured in.
            const std::string identity = faceIdentity(c.font);
            const std::string key = identity.empty() ? std::string()
                                                     : "line font " + utf8FromWide(face) + "|" +
                                                           measureConditions(scale) + "|" + identity;
            const auto figure = key.empty() ? std::nullopt : kept.find(key);
            if (!figure || !fromFigure(face, *figure, line, font)) {
                int above = 0, below = 0;
                font = largestLineFont(face, scale, line, above, below);
                if (!key.empty())
                    kept.keep(key, figureOf(font, above, below));
            }
        }
        if (c.font)
            ::DeleteObject(c.font);
        if (font.font && font.size > best.size) {
            if (best.font)
                ::DeleteObject(best.font);
            best = font;
        } else if (font.font) {
            ::DeleteObject(font.font);
        }
    }
    if (best.font)
        return best;
    LOGFONTW lf{};
    lf.lfHeight = line;
    lf.lfCharSet = EASTEUROPE_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    HFONT font = ::CreateFontIndirectW(&lf);
    return {font, L"", line, 0, line};
}

} // namespace torvena::win32
