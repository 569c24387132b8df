#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace cmn
{
    class BaseDockingPanel;
}

namespace pvl
{
    class SongDoc;

    /** Which of the song view's four docking panels (utilities, tracks, properties and the
        transport panel that holds the transport bar) are shown, and where that is remembered:
        the song view keeps one of these, tells it its panels as it makes and drops them, and
        asks it for their states; the application has the states saved when it closes the
        current document.

        A panel counts as shown when it exists and is visible; a missing panel is stored as not
        shown. Message thread.
    */
    class SongViewPanels
    {
    public:
        enum Panel { utilities = 0, tracks, properties, transport, numPanels };

        /** The settings keys of the panels, in the order they are written. */
        static constexpr const char* keys[numPanels] { "panel.utils.show", "panel.tracks.show",
                                                       "panel.props.show", "panel.transport.show" };

        SongViewPanels();
        ~SongViewPanels();

        /** The view's panel of that kind; null when it has none (any more). */
        void setPanel (Panel which, cmn::BaseDockingPanel* panel);
        cmn::BaseDockingPanel* getPanel (Panel which) const;

        bool isShown (Panel which) const;
        bool isUtilsPanelShown() const                                  { return isShown (utilities); }
        bool isTracksPanelShown() const                                 { return isShown (tracks); }
        bool isPropsPanelShown() const                                  { return isShown (properties); }
        bool isTransportPanelShown() const                              { return isShown (transport); }

        /** With a document: writes the four keys into the document's settings, then the same
            four into the application's main settings. Without one nothing is written. */
        void savePanelStates (SongDoc* document) const;

        /** Collapses the properties panel to its tab bar and has its parent lay it out again;
            nothing without the panel. */
        void collapsePropsPanel();

    private:
        juce::Component::SafePointer<cmn::BaseDockingPanel> panels[numPanels];

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongViewPanels)
    };
}
