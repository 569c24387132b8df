#pragma once

#include "ui/DarkGrayLookAndFeel.h"
#include "ui/StandardLookAndFeel.h"
#include "ui/ClientWndBase.h"

#include <gtest/gtest.h>
#include <functional>

namespace pvl::test::ui
{
    /** The two theme instances of the test run, built once with their menu colours filled, the
        way the application builds them at start-up. */
    cmn::StandardLookAndFeel& lightTheme();
    cmn::DarkGrayLookAndFeel& darkTheme();

    /** One of the two themes. */
    cmn::BaseLookAndFeel& theme (bool dark);

    /** Makes a theme the desktop's default look-and-feel. */
    void useTheme (bool dark);

    /** "light" or "dark", for names of pictures and test cases. */
    const char* themeName (bool dark);

    //==============================================================================
    /** A picture of the component and its children as a window would show it, drawn on the
        background colour given. */
    juce::Image renderComponent (juce::Component&, juce::Colour background);

    /** A picture of the given size drawn by the function on the background colour given. */
    juce::Image renderPicture (int width, int height, juce::Colour background,
                               const std::function<void (juce::Graphics&)>& draw);

    /** A picture made of equal cells in rows, each cell drawn by one function with its own origin
        and clip, so that several states of a widget sit side by side. */
    class CellSheet
    {
    public:
        CellSheet (int columns, int cellWidth, int cellHeight, juce::Colour background);

        /** Draws the next cell. */
        void add (const std::function<void (juce::Graphics&)>& draw);

        /** The picture of every cell drawn so far. */
        juce::Image getImage() const;

    private:
        int columns, cellWidth, cellHeight;
        juce::Colour background;
        std::vector<std::function<void (juce::Graphics&)>> cells;
    };

    //==============================================================================
    /** How far two pictures of the same size are apart. */
    struct ImageDifference
    {
        bool sameSize = false;
        int differingPixels = 0;    ///< pixels where a channel differs by more than the tolerance
        int largestDelta = 0;       ///< the largest channel difference of any pixel
        int totalPixels = 0;
    };

    /** Compares two pictures channel by channel. */
    ImageDifference compareImages (const juce::Image& a, const juce::Image& b, int tolerance);

    /** Compares the picture with the committed golden picture of that name (tests/ui/golden/NAME.png);
        with PVL_UPDATE_GOLDENS=1 in the environment it writes the golden picture instead. A picture
        that differs is written beside the test executable for inspection. */
    ::testing::AssertionResult matchesGolden (const juce::Image&, const juce::String& name);

    //==============================================================================
    /** A client window without views of its own, initialised at once (a main one registers as
        the app-global object's main client window). */
    struct TestClientWindow : cmn::ClientWndBase
    {
        explicit TestClientWindow (bool isMainWindow) : cmn::ClientWndBase (isMainWindow)   { initialise(); }

        juce::String getUpdateFeedUrl() override                                         { return {}; }
        std::shared_ptr<cmn::LobbyViewBase> createLobbyView() override                    { return {}; }
        std::shared_ptr<cmn::ViewBase> createWelcomeView() override                       { return {}; }
        std::shared_ptr<cmn::EditorViewBase> createEditorView (std::shared_ptr<cmn::DocBase>) override { return {}; }
        void currentDocumentChanged (std::shared_ptr<cmn::DocBase>) override              {}
        void currentViewChanged (std::shared_ptr<cmn::ViewBase>) override                 {}
    };
}
