#include "bench/suites.h"

#include <cstdio>

int benchRegister(int, char**)
{
    std::fprintf(stderr, "not available yet\n");
    return 2;
}
