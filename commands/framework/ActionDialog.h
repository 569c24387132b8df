#pragma once

#include "ui/AppDialogPanel.h"

#include <memory>

namespace pvl
{
    class SongDoc;
    class Caret;
    class Song;
    class SongManager;
    class ActionManager;

    /** The input dialog of a command: a dialog panel bound to the song document, whose buttons
        run the command again with the values chosen. The panel itself takes no mouse clicks;
        its children do.
    */
    class ActionDialog : public cmn::AppDialogPanel
    {
    public:
        /** A panel with the title and the buttons of the flags (1 OK, 2 Apply, 4 Reset, 8 Clear,
            0x10 Cancel, 0x20 Close) for the document (not owned, may be null). */
        ActionDialog (SongDoc* document, const juce::String& title, unsigned buttonFlags);
        ~ActionDialog() override;

        SongDoc* getDocument() const noexcept                               { return document; }

        /** The document's caret, song, song manager and command manager; empty (or null)
            without a document. */
        std::shared_ptr<Caret> getCaret() const;
        std::shared_ptr<Song> getSong() const;
        std::shared_ptr<SongManager> getSongManager() const;
        ActionManager* getActionManager() const;

        /** Installs the component the dialog shows above its buttons, deleting an earlier one,
            and sizes the panel for it when the panel has been laid out. */
        void setContent (std::unique_ptr<juce::Component> newContent);

        /** The installed content, or null. */
        juce::Component* getContent() const noexcept                        { return content.get(); }

        /** With a content: wide enough for it. */
        int getPreferredWidth() override;

        /** With a content: the content at the top, at its own height. */
        std::pair<int, int> layoutContent (int width) override;

    private:
        SongDoc* const document;
        std::unique_ptr<juce::Component> content;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ActionDialog)
    };
}
