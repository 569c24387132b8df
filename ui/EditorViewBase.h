#pragma once

#include "ui/DocBase.h"
#include "ui/ViewBase.h"

namespace cmn
{
    /** The base of a view that edits one document. The client window listens to it as a change
        listener and keeps it while the document is shown, also while the settings view covers it.

        Message thread only.
    */
    class EditorViewBase : public ViewBase,
                           public juce::ChangeBroadcaster,
                           public juce::ChangeListener
    {
    public:
        /** A view of the document. */
        explicit EditorViewBase (std::shared_ptr<DocBase> documentToEdit);

        /** A view of a new, empty, unmodified document of its own. */
        EditorViewBase();

        ~EditorViewBase() override = default;

        /** True when the document may be closed, after asking the user to save where the view does. */
        virtual bool canCloseDocument (bool mayAskUser) = 0;

        /** The settings view now covers this view (true), or has been left (false). */
        virtual void setCoveredBySettings (bool covered) = 0;

        /** The document this view edits; never empty. */
        const std::shared_ptr<DocBase>& getDocument() const noexcept    { return document; }

        void changeListenerCallback (juce::ChangeBroadcaster*) override {}
        void paint (juce::Graphics&) override                           {}
        void resized() override                                         {}

    protected:
        std::shared_ptr<DocBase> document;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EditorViewBase)
    };
}
