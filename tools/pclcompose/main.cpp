// compose-pcl FOLDER FILE LETTER [legal] [duplex]
//
// Composes FOLDER/FILE (a combined print file) into FOLDER/Furlview.PCL with
// the given layout letter (G, H, I or J), exactly as a PCL print job does.
#include "platform/core/errors.hpp"
#include "printing/pcl_composer.hpp"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 4 || std::strlen(argv[3]) != 1) {
        std::fprintf(stderr, "usage: compose-pcl FOLDER FILE LETTER [legal] [duplex]\n");
        return 2;
    }
    std::string folder = argv[1];
    if (folder.empty() || folder.back() != '/')
        folder += '/';
    bool legal = false, duplex = false;
    for (int i = 4; i < argc; ++i) {
        legal = legal || std::strcmp(argv[i], "legal") == 0;
        duplex = duplex || std::strcmp(argv[i], "duplex") == 0;
    }
    try {
        fv::ComposePCL(folder, argv[2], argv[3][0], legal, duplex);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
