// Starting the stand-ins' programs from a test: they lie beside the test program.
#pragma once

#include <string>

// Runs a program of the build's program folder with the arguments and waits up to 30 s;
// its exit code, or -1 when it does not start or does not end in time.
int RunFromProgramFolder(const std::string& program, const std::string& arguments);
