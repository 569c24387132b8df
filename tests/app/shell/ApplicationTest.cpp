#include <gtest/gtest.h>

#include "app/shell/Application.h"

#include <stdexcept>

namespace
{
    TEST (Application, AnExceptionIsShownWithItsOwnTextOnly)
    {
        const std::runtime_error withText ("The song could not be read.");
        const std::runtime_error withoutText ("");

        EXPECT_EQ (cmn::Application::getUnhandledExceptionText (&withText), "The song could not be read.");
        EXPECT_EQ (cmn::Application::getUnhandledExceptionText (&withoutText), "");
        EXPECT_EQ (cmn::Application::getUnhandledExceptionText (nullptr), "");
    }
}
