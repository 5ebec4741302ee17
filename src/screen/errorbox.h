// The error box that explains ErrorNumber to the user, the standard error
// texts, and the critical-error handler calls.
#pragma once

#include <string>
#include <string_view>

namespace dv {

// The pseudo file name under which printer failures are reported.
constexpr std::string_view PrinterErrName = "Printererr";

// The standard text of an error number, "Undefined error" for numbers that
// no file, device or printer operation produces.
std::string_view ErrorText(int e);

// Shows the box for the current ErrorNumber about name (a file or path, or
// PrinterErrName) and waits for Enter or Esc from the keyboard; returns the
// answer, 13 or 27, which KeyCode also holds for the reads that stop on Esc.
// ErrorFlag is set after Esc or when a file that no longer exists was dropped
// from its slot (name is then emptied), every file is closed, ErrorNumber is
// 4 and the rows under the box are as before.
int ErrorBox(std::string& name);

// How the error box reaches the file slots, which the text model owns. The
// text model installs these once at start-up; while they are missing no slot
// is ever dropped. This is wiring, not program state: a fresh State{} keeps it.
struct SlotAccess {
  std::string (*FileName)(int slot) = nullptr; // FileName of slot 0 or 1
  void (*ClearSlot)(int slot) = nullptr;      // forgets slot 0 or 1's file, blanks its pane
};
void SetSlotAccess(const SlotAccess& access);

// On Linux a device failure already comes back from the call as an error
// number (an I/O error as 71), so the handler only records that it is in
// place. Installing twice and removing when not installed do nothing.
void InstallCriticalErrorHandler();
void RemoveCriticalErrorHandler();
bool CriticalErrorHandlerInstalled();

} // namespace dv
