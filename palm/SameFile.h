#pragma once

#include <string>

namespace tonaro {

// Whether two paths name the same file as the file system sees it: the same file reached
// through another spelling ("a/../", a symbolic link) is one file, while names that differ only
// in letter case are two files where the file system tells them apart. A path that names
// nothing is compared by its canonical form.
bool IsSameFile(const std::string& a, const std::string& b);

}  // namespace tonaro
