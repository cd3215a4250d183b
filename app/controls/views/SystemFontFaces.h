#pragma once

#include <QString>

#include <filesystem>
#include <vector>

namespace quantelo {

// The family under which the system's font configuration already lists every
// one of these font files (a face of the same file name holding the same
// bytes), the most specific of its names; empty when one of them is not
// listed. Such faces draw as the files would and need no registration of
// their own, which reads and measures each file anew at every start.
QString systemFamilyOfSameFaces(const std::vector<std::filesystem::path>& files);

} // namespace quantelo
