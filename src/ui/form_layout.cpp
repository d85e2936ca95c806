/*
 * Turns the constant control table into the sequences a window needs, and trims caption and title
 * texts byte by byte. The focus cycle is filtered from the creation order, so a changed tab
 * position moves both together. Nothing here keeps state.
 */
#include "ui/form_layout.h"

#include <algorithm>

namespace torvena::layout {

namespace {

// The controls of one parent that take a place in its tab order, by that order.
std::vector<Control> byTabOrder(bool inPanel)
{
    std::vector<Control> controls;
    for (const ControlLayout& c : Controls)
        if (c.inPanel == inPanel && c.tabOrder >= 0)
            controls.push_back(c.id);
    // Equal tab positions keep their table order. Looking up by id works only while the table's
    // rows stand in the enum's order.
    std::stable_sort(controls.begin(), controls.end(),
                     [](Control a, Control b) { return of(a).tabOrder < of(b).tabOrder; });
    return controls;
}

// The first byte of the UTF-8 character after the one that begins at `at`.
std::size_t nextCharacter(std::string_view text, std::size_t at)
{
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        ++at;
    return at;
}

} // namespace

std::vector<Control> creationOrder()
{
    std::vector<Control> order;
    for (const Control c : byTabOrder(false)) {
        order.push_back(c);
        // The panel goes in before its children, so their parent exists when they are created.
        if (of(c).kind == Kind::Panel)
            for (const Control child : byTabOrder(true))
                order.push_back(child);
    }
    for (const ControlLayout& c : Controls)
        if (c.tabOrder < 0)
            order.push_back(c.id);
    return order;
}

std::vector<Control> focusCycle()
{
    std::vector<Control> cycle;
    for (const Control c : creationOrder()) {
        const Kind kind = of(c).kind;
        if (kind == Kind::ListBox || kind == Kind::Grid || kind == Kind::Button || kind == Kind::RadioGroup)
            cycle.push_back(c);
    }
    return cycle;
}

std::string applicationTitle(std::string_view programPath,
                             const std::function<std::string(std::string_view)>& lowerCase)
{
    std::string_view name = programPath;
    const auto folder = name.find_last_of("/\\:");
    if (folder != std::string_view::npos)
        name.remove_prefix(folder + 1);
    // Searched only after the folder is cut off, so a full stop in a folder's name does not count:
    // "C:\a.b\TORVENA.1.exe" leaves "TORVENA".
    const auto dot = name.find('.');
    if (dot != std::string_view::npos)
        name = name.substr(0, dot);
    // An empty name must stop here, since the split below would start past its end and throw.
    if (name.empty())
        return {};
    const std::size_t rest = nextCharacter(name, 0);
    return std::string(name.substr(0, rest)) + lowerCase(name.substr(rest));
}

std::string shownCaption(std::string_view caption)
{
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // Skipping one "&" and copying the next byte unexamined turns "A&&B" into "A&B"; a lone
        // "&" at the end stays.
        if (caption[i] == '&' && i + 1 < caption.size())
            ++i;
        shown.push_back(caption[i]);
    }
    return shown;
}

} // namespace torvena::layout
