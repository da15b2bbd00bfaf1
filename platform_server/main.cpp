/*
 * Passes arguments and standard streams to RunCli, returning its exit code.
 */
#include "platform_server/Cli.h"

#include <iostream>

int main(int argc, char** argv) {
    return platform_server::RunCli(argc, argv, std::cout, std::cerr);
}
