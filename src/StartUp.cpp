/*
 * Builds the main window, then runs the message loop.
 */
#include "StartUp.h"

#include "Unit_main.h"
#include "forms/Application.h"
#include "forms/ScopeExit.h"
#include "tabs/Register.h"

using forms::Application;

void StartUp() {
  tabs::RegisterTabComponents();
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->CreateForm(Form_main);
}

int RunTabdock() {
  // Declared before StartUp, so Shutdown runs even when building the window throws.
  const forms::ScopeExit shutdown([] { Application->Shutdown(); });
  StartUp();
  return Application->Run();
}
