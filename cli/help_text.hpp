// What `varlock --help`, `varlock calc --help` and `varlock sweep --help` print.
#pragma once

#include <string>

namespace varlock {

std::string ProgramHelp();
std::string CalcHelp();
std::string SweepHelp();
std::string NecHelp();

}  // namespace varlock
