#pragma once

#include "app/services/ClientWndBase.h"

#include <memory>

namespace pvl
{
    class SongDoc;
    class ActionKeyListener;

    /** The score side's main client window, in the least form the shell needs until the main
        windows' own issue: it registers the commands with the application's command manager,
        restores the shortcut keys and listens for them, holds the document shown, and shows the application's name and version on
        the window background of the theme in force. No song view exists yet.
    */
    class SarnClientWnd : public cmn::ClientWndBase
    {
    public:
        /** The settings value that holds the user's shortcut keys. */
        static constexpr const char* shortcutKeysKey = "sortcuts";

        SarnClientWnd();
        ~SarnClientWnd() override;

        bool initialise() override;

        /** Makes the document the one shown (the open flags matter once song views exist). */
        void showDocument (std::shared_ptr<SongDoc> document, int openFlags);

        /** The slot of the document shown; empty while none is. */
        std::shared_ptr<SongDoc>& getCurrentDocumentSlot() noexcept   { return currentDocument; }

        void paint (juce::Graphics&) override;

    private:
        std::shared_ptr<SongDoc> currentDocument;
        std::unique_ptr<ActionKeyListener> keyListener;     // the shortcut keys, as this window's key listener

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnClientWnd)
    };
}
