#pragma once
#include <windows.h>

namespace st {

class TForm;

// What a form needs of the application that holds it: the window that owns it, whether
// closing it ends the program, and the loop a modal form runs.
class FormHost {
 public:
  // The hidden window that owns every top-level form.
  virtual HWND OwnerWindow() const noexcept = 0;
  virtual TForm* MainForm() const noexcept = 0;
  virtual void Terminate() noexcept = 0;
  virtual bool Terminated() const noexcept = 0;
  // The session ends, or the system asks the program to close so that an installer can
  // replace what it uses: whichever of the program's windows was told, the program
  // ends, as at a log-off.
  virtual void EndSession() noexcept = 0;
  // Waits for and handles one message.
  virtual void HandleMessage() = 0;

 protected:
  ~FormHost() = default;
};

void SetFormHost(FormHost* host) noexcept;
FormHost* CurrentFormHost() noexcept;

}  // namespace st
