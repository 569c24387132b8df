#include <gtest/gtest.h>

#include "score/model/VornDevice.h"
#include "score/model/VornDeviceManager.h"
#include "support/TestHelpers.h"

namespace
{
    struct ChangeCounter final : juce::ChangeListener
    {
        void changeListenerCallback (juce::ChangeBroadcaster*) override   { ++changes; }
        int changes = 0;
    };

    TEST (VornDeviceManager, TheDefaultDeviceIsNamedOpenedClosedAndEachStepIsAnnounced)
    {
        vorn::VornDeviceManager manager;
        ChangeCounter counter;
        manager.addChangeListener (&counter);

        EXPECT_FALSE (manager.hasOpenDevice());
        EXPECT_EQ (manager.getCurrentDeviceName(), "");
        manager.setCurrentDeviceName ("Nobody");
        manager.closeDevice();

        manager.openDefaultDevice (false);
        ASSERT_TRUE (manager.hasOpenDevice());
        EXPECT_EQ (manager.getCurrentDeviceName(), vorn::VornDevice::defaultName);
        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return counter.changes == 1; }));

        manager.setCurrentDeviceName ("Ridu Zuder");
        manager.closeDevice();
        manager.closeDevice();

        // Closed, but still there: presets read before can be written back.
        EXPECT_FALSE (manager.hasOpenDevice());
        ASSERT_NE (manager.getCurrentDevice(), nullptr);
        EXPECT_EQ (manager.getCurrentDeviceName(), "Ridu Zuder");
        ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return counter.changes == 2; }));

        // Reopening keeps the attached device.
        auto* attached = manager.getCurrentDevice();
        manager.openDevice();
        EXPECT_TRUE (manager.hasOpenDevice());
        EXPECT_EQ (manager.getCurrentDevice(), attached);

        EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return counter.changes == 3; }));
        manager.removeChangeListener (&counter);
    }
}
