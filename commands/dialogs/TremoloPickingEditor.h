#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

namespace pvl
{
    class SongDoc;
    class Note;

    /** The editor of a note's effect shown in the effect command's dialog. In its least form
        until the property panels are built: it keeps the document and the note it edits. */
    class TremoloPickingEditor : public juce::Component
    {
    public:
        TremoloPickingEditor (SongDoc* document, const std::shared_ptr<Note>& note);
        ~TremoloPickingEditor() override;

        const std::shared_ptr<Note>& getNote() const noexcept       { return note; }

    private:
        SongDoc* const document;
        const std::shared_ptr<Note> note;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TremoloPickingEditor)
    };
}
