#pragma once
// How a list box draws its selected line, the same in every window, so that the user sees at a
// glance which list Enter acts on. The colours are the system's own, named here by their role;
// each window takes them from its system (the palette, the system colours).
#include <cstdint>

namespace torvena::layout {

enum class SystemColour : std::uint8_t {
    Highlight,     // the selection of the control that has the focus
    HighlightText, // text on it
    ButtonText,    // text on a button's face
    ButtonShadow,  // the shaded edge of a button
};

struct SelectedLineLook {
    SystemColour fill;
    SystemColour text;
    bool focusFrame; // the system's dotted focus frame round the line
};

// While the list has the focus its selected line is drawn in the highlight with the focus frame;
// while another control has it (or the window is not active), in the button shadow's grey with
// the buttons' text and no frame: plainly not the highlight, and dark enough to stand out on each
// list's own pale background (green, light blue, the tooltip's yellow), where the button face's
// light grey would hardly show.
constexpr SelectedLineLook selectedLineLook(bool listHasFocus)
{
    if (listHasFocus)
        return {SystemColour::Highlight, SystemColour::HighlightText, true};
    return {SystemColour::ButtonShadow, SystemColour::ButtonText, false};
}

} // namespace torvena::layout
