// The program's entry point: the command-line stage runs off-screen; the
// terminal is taken over only when the interactive program starts.
#include "app/startup.h"
#include "platform/offscreen_console.h"
#include "platform/terminal_console.h"

int main(int argc, char** argv) {
  dv::plat::OffscreenConsole offscreen;
  dv::plat::SetConsole(&offscreen);
  dv::plat::SetInteractiveStarter(&dv::plat::StartTerminalConsole);
  return dv::ProgramMain(argc, argv);
}
