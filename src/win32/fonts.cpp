#include "win32/fonts.h"

#include <algorithm>
#include <initializer_list>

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
bool tryFace(const wchar_t* face, LONG height, LONG weight, DWORD pitch, Candidate& out, bool cellFits = true)
{
    LOGFONTW lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = EASTEUROPE_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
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

ChosenFont formFont(const Scale& scale, bool bold)
{
    const LONG weight = bold ? FW_BOLD : FW_NORMAL;
    Candidate c;
    for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma", L"Segoe UI", L"Arial",
                                L"Liberation Sans", L"DejaVu Sans"})
        if (tryFace(face, -scale.px(11), weight, DEFAULT_PITCH, c))
            return chosen(c, int(c.metrics.tmHeight));
    // The system's own message font at the form's size.
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    ::SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTW lf = metrics.lfMessageFont;
    lf.lfHeight = -scale.px(11);
    lf.lfWeight = weight;
    return {::CreateFontIndirectW(&lf), lf.lfFaceName, scale.px(13), 0};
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

ChosenFont lineFont(const Scale& scale)
{
    // Lines are 13 pixels, and a club line of 51 characters fits the enlarged club list (400
    // pixels less its frame, scroll bar and text margin). The size is the largest at which the ink
    // of every character, the marks on capitals included, fits the line: a face's character cell
    // says little about where its accents reach.
    const int line = scale.px(13);
    const int room = scale.px(400 - 4 - 2) - ::GetSystemMetrics(SM_CXVSCROLL);
    for (const wchar_t* face : {L"Courier", L"Courier New", L"Liberation Mono", L"Cousine", L"DejaVu Sans Mono",
                                L"Nimbus Mono PS", L"FreeMono"}) {
        Candidate c;
        if (!tryFace(face, line, FW_NORMAL, FIXED_PITCH | FF_MODERN, c))
            continue;
        const bool trueType = (c.metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
        if (!trueType) // a raster face: its cell fits, as tried
            return {c.font, c.face, line, (line - int(c.metrics.tmHeight)) / 2};
        ::DeleteObject(c.font);
        for (int cell = scale.px(20); cell >= scale.px(8); --cell) {
            Candidate sized;
            if (!tryFace(face, cell, FW_NORMAL, FIXED_PITCH | FF_MODERN, sized, false))
                continue;
            HDC dc = ::GetDC(nullptr);
            HGDIOBJ old = ::SelectObject(dc, sized.font);
            int above = 0, below = 0;
            const bool measured = inkOf(dc, above, below);
            ::SelectObject(dc, old);
            ::ReleaseDC(nullptr, dc);
            if (measured && above + below <= line && 51 * sized.metrics.tmAveCharWidth <= room) {
                // The ink in the middle of the line.
                const int baseline = (line - (above + below)) / 2 + above;
                return {sized.font, sized.face, line, baseline - int(sized.metrics.tmAscent)};
            }
            ::DeleteObject(sized.font);
        }
    }
    LOGFONTW lf{};
    lf.lfHeight = line;
    lf.lfCharSet = EASTEUROPE_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    HFONT font = ::CreateFontIndirectW(&lf);
    return {font, L"", line, 0};
}

} // namespace torvena::win32
