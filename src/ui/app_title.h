// The application title the framework gives a program that never sets one: the caption of
// the plain message box and of the error box of the message loop.
#pragma once

#include <string>
#include <string_view>

namespace pulsello {

// The file name of `exePath` (after its last "\", "/" or ":") up to its first dot, with every
// character after the first in lower case as Windows-1252 lowers it (CharLowerA on a Western
// system): 'A'..'Z', the accented capitals 0xC0..0xDE except 0xD7 (multiplication sign), and
// 0x8A, 0x8C, 0x8E, 0x9F (S caron, OE, Z caron, Y diaeresis). The first character is kept as
// it is. "C:\Programmi\PULSELLO.EXE" gives "Pulsello".
std::string DefaultApplicationTitle(std::string_view exePath);

} // namespace pulsello
