// The resource ids of Torvena.exe, shared by torvena.rc and the window that loads them.
#pragma once

// The program's icon (the window's and Explorer's). Id 1 is also what Explorer shows for the file:
// it takes the icon group with the lowest id.
#define IDI_TORVENA 1
