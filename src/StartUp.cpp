#include "StartUp.h"

#include "Unit_main.h"
#include "forms/Application.h"
#include "tabs/Register.h"

using forms::Application;

void StartUp() {
  tabs::RegisterTabComponents();
  Application->Initialize();
  Application->SetMainFormOnTaskBar(true);
  Application->CreateForm(Form_main);
}

int RunTabdock() {
  StartUp();
  Application->Run();
  return 0;
}
