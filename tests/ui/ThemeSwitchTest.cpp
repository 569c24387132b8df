#include "UiTestSupport.h"

#include "app/AppSettings.h"
#include "app/SettingsKeys.h"
#include "support/TestHelpers.h"
#include "ui/ColourTheme.h"

using namespace pvl::test::ui;

namespace
{
    /** A top-level window that counts its paints and shows one widget. */
    struct CountingWindow : juce::Component
    {
        explicit CountingWindow (juce::Component& content)
        {
            setOpaque (true);
            addAndMakeVisible (content);
            setBounds (40, 40, 200, 80);
            content.setBounds (getLocalBounds().reduced (10));
            addToDesktop (juce::ComponentPeer::windowIsTemporary);
            setVisible (true);
        }

        ~CountingWindow() override     { removeFromDesktop(); }

        void paint (juce::Graphics& g) override
        {
            ++paints;
            g.fillAll (cmn::getAppLookAndFeel().windowBackgroundColour);
        }

        int paints = 0;
    };

    /** The application's own kind of widget: it reads the scheme colours of the current theme. */
    struct PanelStrip : juce::Component
    {
        void paint (juce::Graphics& g) override
        {
            cmn::getAppLookAndFeel().fillPanelBackground (g, getLocalBounds(), false, false, 2);
        }
    };

    juce::Colour pixelAt (juce::Component& c, int x, int y)
    {
        return renderComponent (c, juce::Colours::magenta).getPixelAt (x, y);
    }

    /** Settings in the test's private home, as the application keeps them. */
    struct TestSettingsHost : pvl::SettingsHost {};
}

TEST (ThemeSwitch, RepaintsEveryOpenWindowInTheNewColours)
{
    useTheme (false);

    PanelStrip panel;
    juce::TextEditor editor;
    editor.setText ("Riff");

    CountingWindow first (panel), second (editor);
    ASSERT_TRUE (pvl::test::runMessageLoopUntil ([&] { return first.paints > 0 && second.paints > 0; }));

    EXPECT_EQ (pixelAt (first, 100, 40), lightTheme().editorPanelColour);
    EXPECT_EQ (pixelAt (second, 150, 40), lightTheme().editorBackgroundColour);

    const int firstBefore = first.paints, secondBefore = second.paints;
    EXPECT_EQ (cmn::ColourTheme::install (cmn::ColourTheme::darkTheme, lightTheme(), darkTheme()), 2);

    // Both windows are told and paint again, by themselves, in the dark colours.
    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return first.paints > firstBefore && second.paints > secondBefore; }));
    EXPECT_EQ (&cmn::getAppLookAndFeel(), &darkTheme());
    EXPECT_EQ (pixelAt (first, 100, 40), darkTheme().editorPanelColour);
    EXPECT_EQ (pixelAt (second, 150, 40), darkTheme().editorBackgroundColour);
    EXPECT_EQ (pixelAt (first, 2, 2), darkTheme().windowBackgroundColour);

    const int firstDark = first.paints;
    EXPECT_EQ (cmn::ColourTheme::install (cmn::ColourTheme::lightTheme, lightTheme(), darkTheme()), 0);
    EXPECT_TRUE (pvl::test::runMessageLoopUntil ([&] { return first.paints > firstDark; }));
    EXPECT_EQ (pixelAt (second, 150, 40), lightTheme().editorBackgroundColour);
}

TEST (ThemeSwitch, AnyNumberButZeroIsTheDarkTheme)
{
    for (int theme : { 1, 2, 5, -1 })
    {
        EXPECT_EQ (cmn::ColourTheme::install (theme, lightTheme(), darkTheme()), 2) << theme;
        EXPECT_TRUE (cmn::getAppLookAndFeel().isDarkTheme());
    }

    EXPECT_EQ (cmn::ColourTheme::install (0, lightTheme(), darkTheme()), 0);
    EXPECT_FALSE (cmn::getAppLookAndFeel().isDarkTheme());
}

TEST (ThemeSwitch, TheChosenThemeSurvivesARestart)
{
    TestSettingsHost host;

    for (int chosen : { cmn::ColourTheme::darkTheme, cmn::ColourTheme::lightTheme })
    {
        {
            pvl::AppSettings settings (host);
            settings.load();
            const int inForce = cmn::ColourTheme::install (chosen, lightTheme(), darkTheme());
            cmn::ColourTheme::store (*settings.getMainFile(), inForce, true);
        }

        // The next start reads the file again and brings the same theme back.
        pvl::AppSettings restarted (host);
        restarted.load();
        cmn::ColourTheme::install (cmn::ColourTheme::lightTheme == chosen ? 2 : 0, lightTheme(), darkTheme());

        const int stored = cmn::ColourTheme::readStored (*restarted.getMainFile());
        EXPECT_EQ (stored, chosen);
        EXPECT_EQ (cmn::ColourTheme::install (stored, lightTheme(), darkTheme()), chosen);
        EXPECT_EQ (cmn::getAppLookAndFeel().isDarkTheme(), chosen == cmn::ColourTheme::darkTheme);
    }

    // A stored odd number still starts dark, and what is kept afterwards is the theme in force.
    {
        pvl::AppSettings settings (host);
        settings.load();
        settings.getMainFile()->setInt (pvl::SettingsKeys::appColourTheme, 5);
        const int inForce = cmn::ColourTheme::install (cmn::ColourTheme::readStored (*settings.getMainFile()),
                                                       lightTheme(), darkTheme());
        cmn::ColourTheme::store (*settings.getMainFile(), inForce, true);
        EXPECT_EQ (settings.getMainFile()->getIntValue (pvl::SettingsKeys::appColourTheme), 2);
    }

    useTheme (false);
}
