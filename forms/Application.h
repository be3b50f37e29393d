#pragma once
// The application object: it owns the forms made with CreateForm, runs the
// message loop, and is the default handler for exceptions that escape an
// event handler.
//
// Its life, in order: Initialize, CreateForm for the main form, Run until
// the main form closes (or is destroyed), and Shutdown, which destroys every
// form and uninitialises COM. The entry point calls Shutdown before it
// returns, on every path: nothing is left to the destruction of statics,
// whose order nobody chose.

#include <windows.h>

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "Component.h"
#include "Form.h"

namespace forms {

class TApplication : public TComponent {
 public:
  FORMS_CLASS_INFO

  TApplication();
  ~TApplication() override;

  // Prepares the common controls for the user-interface thread.
  void Initialize();
  // Initialises COM for the user-interface thread the first time something
  // needs it (an object handed to a screen reader); true when COM is ready.
  // Until then ole32 is not even loaded.
  bool InitializeCom() noexcept;
  // Ends the application: every form goes (with its windows and everything
  // it owns; one that whoever made it still holds is torn down, and freed
  // when its holder lets go of it), what handlers destroyed is freed, a quit message still
  // waiting is taken from the queue, and COM is uninitialised. The
  // application may be initialised again afterwards.
  void Shutdown() noexcept;
  // The session is ending (logoff, shutdown): the system may end the process
  // as soon as the message that says so returns, so the application ends
  // inside it, Shutdown and all, whatever loop is running; a quit message
  // then ends the loops still on the stack, should the process go on.
  void EndSession() noexcept;

  // When true (the usual case), the main form carries the taskbar button and
  // the other forms belong to it on screen.
  bool MainFormOnTaskBar() const noexcept { return mainFormOnTaskBar_; }
  void SetMainFormOnTaskBar(bool value) noexcept { mainFormOnTaskBar_ = value; }

  // The title of error boxes: the executable's name without extension.
  const std::wstring& Title() const noexcept { return title_; }

  TForm* MainForm() const noexcept { return mainForm_; }

  // Builds a form owned by the application; the first one becomes the main
  // form. `reference` is set to the form, and back to null when the form
  // goes, so that it never points at a destroyed form.
  template <class T>
  void CreateForm(T*& reference) {
    references_.reserve(references_.size() + 1);
    T& form = Make<T>(*this);
    reference = &form;
    references_.push_back({&form, [&reference] { reference = nullptr; }});
    if (!mainForm_) mainForm_ = &form;
  }

  // Shows the main form and handles messages until the application is told
  // to end (Terminate, or any quit message) or the main form is gone.
  // Returns the quit message's code, 0 when there was none.
  int Run();
  // Ends Run (and any modal loop running inside it): a quit message.
  void Terminate();

  // Handles every message waiting in the queue, then returns. What handlers
  // destroyed meanwhile is freed as it returns.
  void ProcessMessages();
  // Handles one message that a loop took from the queue: key handling first,
  // then translation and dispatch. Nothing it calls lets an exception out.
  void ProcessMessage(MSG& msg);

  // The default handler: OnException when set, otherwise an error box with
  // the exception's message, titled with Title(). The program carries on.
  void HandleException(const std::exception_ptr& error) noexcept;
  void ShowException(const std::wstring& message);
  std::function<void(const std::exception_ptr&)> OnException;

  // A form is going away.
  void FormDestroyed(TForm* form) noexcept;

 private:
  struct FormReference {
    TForm* form;
    std::function<void()> clear;
  };

  bool HandleKey(const MSG& msg);

  bool mainFormOnTaskBar_ = false;
  bool comInitialized_ = false;
  std::wstring title_;
  TForm* mainForm_ = nullptr;
  std::vector<FormReference> references_;
};

extern TApplication* const Application;

}  // namespace forms
