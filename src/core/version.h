#pragma once
// The program version written into circuit files ("appver"), data files and the printed page.

namespace qel {

inline constexpr const char* AppVersion = "2.1.3.1 qel";

}  // namespace qel
