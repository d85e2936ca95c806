#pragma once
// How a list box draws its selected line, the same in every window, so that the user sees at a
// glance which list Enter acts on. The colours are the system's own, named here by their role;
// each window takes them from its system (the palette, the system colours).
#include <cstdint>

namespace torvena::layout {

enum class SystemColour : std::uint8_t {
    Highlight,     // the selection of the control that has the focus
    HighlightText, // text on it
    ButtonFace,    // the face of buttons and dialogs
    ButtonText,    // text on it
    ButtonShadow,  // the shaded edge of a button
};

struct SelectedLineLook {
    SystemColour fill;
    SystemColour text;
    bool outline;    // a one-pixel frame in the button shadow colour round the line
    bool focusFrame; // the system's dotted focus frame round the line
};

// While the list has the focus its selected line is drawn in the highlight with the focus frame;
// while another control has it (or the window is not active), on the button face with a shaded
// outline, as a selection without the focus is drawn: a grey line, plainly not the blue one, that
// still stands out on each list's own background.
constexpr SelectedLineLook selectedLineLook(bool listHasFocus)
{
    if (listHasFocus)
        return {SystemColour::Highlight, SystemColour::HighlightText, false, true};
    return {SystemColour::ButtonFace, SystemColour::ButtonText, true, false};
}

} // namespace torvena::layout
