#pragma once
// The fixture of the library's window tests: every test leaves no form
// behind, and every action it scheduled has run.

#include <gtest/gtest.h>

#include "forms/Application.h"
#include "forms/Exceptions.h"
#include "forms/Screen.h"
#include "tests/support/Pump.h"
#include "TestForms.h"

namespace forms_test {

class WithForms : public ::testing::Test {
 protected:
  void TearDown() override {
    testing_support::Pump();
    EXPECT_TRUE(testing_support::NothingPending()) << "a scheduled answer never ran: its dialog never showed";
    testing_support::CancelPending();
    EXPECT_EQ(forms::Screen->CustomFormCount(), 0) << "a test left a form behind";
    EXPECT_EQ(forms::Screen->Cursor(), forms::crDefault);
    forms::Screen->SetCursor(forms::crDefault);
    forms::Application->OnException = nullptr;
  }
};

}  // namespace forms_test
