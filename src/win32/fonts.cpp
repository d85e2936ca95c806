#include "win32/fonts.h"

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
bool tryFace(const wchar_t* face, LONG height, LONG weight, DWORD pitch, Candidate& out)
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
    if (ok && height > 0 && tm.tmHeight > height)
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

ChosenFont chosen(const Candidate& c, int lineHeight) { return {c.font, c.face, lineHeight}; }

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
    return {::CreateFontIndirectW(&lf), lf.lfFaceName, scale.px(13)};
}

ChosenFont lineFont(const Scale& scale)
{
    // The line is 13 pixels: the character cell, accents included, fills it.
    const int line = scale.px(13);
    Candidate c;
    for (const wchar_t* face : {L"Courier", L"Courier New", L"Liberation Mono", L"Cousine", L"DejaVu Sans Mono",
                                L"Nimbus Mono PS", L"FreeMono"})
        if (tryFace(face, line, FW_NORMAL, FIXED_PITCH | FF_MODERN, c))
            return chosen(c, line);
    LOGFONTW lf{};
    lf.lfHeight = line;
    lf.lfCharSet = EASTEUROPE_CHARSET;
    lf.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    HFONT font = ::CreateFontIndirectW(&lf);
    return {font, L"", line};
}

} // namespace torvena::win32
