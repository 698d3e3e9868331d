#pragma once

#include <QString>
#include <string>

namespace tonaro {

// The reason a .PDB file was refused, in the program's language: the core gives it in English
// (as the command line prints it), and each of its sentences is put in the user's words with its
// names and numbers kept. A reason of unknown wording is shown as the core gave it.
QString DatabaseRefusalText(const std::string& reason);

}  // namespace tonaro
