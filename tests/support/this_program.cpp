/*
 * Joins the name Linux keeps for the running process with its process number.
 */
#include "support/this_program.h"

#include <fstream>
#include <unistd.h>

namespace vurn::test {

std::string thisProgramAsHolder() {
    std::ifstream comm("/proc/self/comm");
    std::string name;
    // getline drops the newline that ends comm.
    std::getline(comm, name);
    return name + ", proces " + std::to_string(::getpid());
}

}  // namespace vurn::test
