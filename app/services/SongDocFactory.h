#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    /** The maker of song documents, in the least form the application shell needs: constructed
        without arguments, held shared by the app-global object, and asked to rebuild its new-song
        templates when the colour theme changes (their icons follow the theme).

        The song document's own implementation (score/doc) replaces this one, with opening, new
        songs and songs around audio. Until then there are no templates.
    */
    class SongDocFactory
    {
    public:
        SongDocFactory() = default;
        virtual ~SongDocFactory() = default;

        /** Rebuilds the list of new-song templates for the look-and-feel in force. */
        void rebuildTemplates();

        /** The number of new-song templates. */
        int getNumTemplates() const noexcept            { return templateNames.size(); }

        /** How many times the templates were rebuilt. */
        int getNumRebuilds() const noexcept             { return numRebuilds; }

    private:
        juce::StringArray templateNames;
        int numRebuilds = 0;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SongDocFactory)
    };
}
