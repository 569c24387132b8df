#pragma once

#include <juce_core/juce_core.h>

namespace cmn
{
    /** The product's names and a version number, built on the spot wherever the application's name,
        the maker, the settings folder or the version numbers are needed.

        The names are fixed; the numbers come from the version text given to the constructor
        ("major.minor.build", where commas also separate and missing numbers are 0).
    */
    class Version
    {
    public:
        /** The version text of this build of the application. */
        static constexpr const char* currentVersionText = "4.8.7";

        /** A record of the running application's own version. */
        Version();

        /** A record of the given version text. */
        explicit Version (const juce::String& versionText);

        virtual ~Version() = default;

        Version (const Version&) = default;
        Version& operator= (const Version&) = default;

        /** The version text as given. */
        juce::String getVersionText() const          { return versionText; }

        //==============================================================================
        juce::String companyName;       ///< the maker, also the top folder of the per-user folders
        juce::String productName;       ///< the product as sold
        juce::String applicationName;   ///< the application's own name
        juce::String rightsNotice;      ///< the rights line of the about page
        juce::String folderName;        ///< the product's sub-folder inside the maker's per-user folders
        int majorNumber = 0, minorNumber = 0, buildNumber = 0; ///< the three numbers of the version text
        juce::String editionSuffix;     ///< the app-global object's edition suffix, when it existed

    private:
        juce::String versionText;
    };
}
