#pragma once
// This test program as the store names the holder of a file it holds for writing: the name the
// system gives it (cut to 15 characters) and its process number, "entry_window_te, proces 4711".
#include <string>

namespace vurn::test {

std::string thisProgramAsHolder();

}  // namespace vurn::test
