// The program's entry point.
#include "core/startup.h"

int main(int argc, char** argv) { return dv::ProgramMain(argc, argv); }
