#pragma once
#include <QFont>

namespace torvena {

// The form's own font: a small sans serif, 11 pixels high.
QFont formFont(bool bold = false);
// The lists' and the grid's font: a typewriter face, 13 pixels high, that covers the Central
// European letters of the data files.
QFont listFont();

} // namespace torvena
