#pragma once

#include "app/AppBase.h"

#include <atomic>
#include <memory>

namespace pvl::test
{
    /** An app-global base with names of the test's choosing, that counts the message hooks and
        can make a main window. */
    struct TestAppBase : cmn::AppBase
    {
        int getResourceCount() const override                       { return 0; }
        juce::String getCompanyName() const override                { return company; }
        juce::String getProductName() const override                { return product; }

        void messageShown() override                                { ++shown; }
        void messageHidden() override                               { ++hidden; }

        std::unique_ptr<juce::TopLevelWindow> createMainWindow (const juce::String&) override
        {
            if (! makesWindow)
                return {};

            auto window = std::make_unique<juce::DocumentWindow> ("Main", juce::Colours::grey, juce::DocumentWindow::closeButton);
            window->setBounds (100, 100, 400, 300);
            return window;
        }

        juce::String company = "Test Maker";
        juce::String product = "Test Product";
        bool makesWindow = false;
        std::atomic<int> shown { 0 }, hidden { 0 };
    };
}
