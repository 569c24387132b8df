#include "commands/edit/AddNoteByFretBase.h"

namespace pvl
{
    AddNoteByFretBase::AddNoteByFretBase (SongDoc* doc, const juce::String& name, const juce::String& description,
                                          int id, juce::uint32 flags, const juce::KeyPress& defaultKey, int fretDigit)
        : ActionBase (doc, name, description, id, flags, defaultKey), fret (fretDigit)
    {
    }

    bool AddNoteByFretBase::execute (const std::shared_ptr<ActionContextBase>&)
    {
        // What the command changes is not in place yet: it refuses to run, and nothing is recorded.
        return false;
    }
}
