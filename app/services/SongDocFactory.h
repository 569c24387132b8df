#pragma once

#include <juce_core/juce_core.h>

namespace pvl
{
    // The application's interim form of this service lives in its own inline namespace, so it
    // can never be mistaken by the linker for the full class of the same name elsewhere.
    inline namespace shell { class SongDocFactory; }

    /** The maker of song documents, in the least form the application shell needs: constructed
        without arguments, held shared by the app-global object, and asked to rebuild its new-song
        templates when the colour theme changes (their icons follow the theme).

        The song document's own implementation (score/doc) replaces this one, with opening, new
        songs and songs around audio. Until then there are no templates.
    */
    class shell::SongDocFactory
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
