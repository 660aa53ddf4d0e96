// run-stages print FILE OUT
//
// The build without windows' run-stages: the PCL output of the print file
// FILE in every layout (OUT/G.PCL ...), to be compared byte for byte with
// what the full build's run-stages makes of the same file.
#include "print_stages.hpp"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    if (argc != 4 || std::strcmp(argv[1], "print") != 0) {
        std::fprintf(stderr, "usage: run-stages print FILE OUT (the stages of a day need the build with windows)\n");
        return 2;
    }
    return fv::RunPrintStages(argv[2], argv[3]);
}
