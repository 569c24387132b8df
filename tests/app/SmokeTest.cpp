#include <gtest/gtest.h>
#include "support/TestHelpers.h"

TEST (TestHarness, RunsInPrivateHome)
{
    const auto home = pvl::test::getTestHome();
    EXPECT_TRUE (home.isDirectory());
    EXPECT_TRUE (home.getFileName().startsWith ("pvltest-"));
    EXPECT_TRUE (pvl::test::makeTempFolder().isDirectory());
}
