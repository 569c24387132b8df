#pragma once

#include "commands/framework/ActionDialog.h"

#include <memory>

namespace pvl
{
    class Note;
    class SongFactory;
    /** The shape shared by the dialogs of the note-effect commands: "Apply", "Clear" and
        "Cancel" under one editor component, titled with the command's description.

        The editor sits m = 0.52 S from the sides and 2g = 0.8 U from the top with g under it,
        where U and S are the look-and-feel's line and spacing units; the dialog is as wide as
        the editor plus both margins, or as wide as its buttons need.
    */
    class EffectDialogBase : public ActionDialog
    {
    public:
        /** Hosts the editor, which keeps its own height; titled with the description of the
            command of the id in the document's manager. */
        EffectDialogBase (SongDoc* document, int actionId, std::unique_ptr<juce::Component> editor);
        ~EffectDialogBase() override;

        juce::Component& getEditor() const noexcept             { return *editor; }

        /** The note under the document's caret; null without a document or a note. */
        static std::shared_ptr<Note> getCaretNote (SongDoc* document);

        /** The document's song factory, or a factory of its own without a document. */
        static std::shared_ptr<SongFactory> getFactory (SongDoc* document);

        /** The tallest the dialog's content may grow. */
        static constexpr int maxContentHeight = 30000;

        int getPreferredWidth() override;
        std::pair<int, int> layoutContent (int width) override;

    private:
        std::unique_ptr<juce::Component> editor;
        const int editorHeight;

        static juce::String titleFor (SongDoc* document, int actionId);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectDialogBase)
    };
}
