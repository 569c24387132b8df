#include "commands/dialogs/TremoloPickingEditor.h"

#include "score/model/EffectTremoloPicking.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"

namespace pvl
{
    TremoloPickingEditor::TremoloPickingEditor (SongDoc*, const std::shared_ptr<Note>& note)
        : group ("Duration", "duration"),
          durations (Duration::eighth, Duration::thirtySecond)
    {
        addAndMakeVisible (group);
        addAndMakeVisible (durations);

        const EffectTremoloPicking* picking = note != nullptr ? note->getEffect().getTremoloPicking().get() : nullptr;
        durations.setSelectedDuration (picking != nullptr ? picking->getDuration() : Duration (Duration::thirtySecond));

        setSize (editorWidth, editorHeight);
    }

    TremoloPickingEditor::~TremoloPickingEditor() = default;

    void TremoloPickingEditor::resized()
    {
        auto area = getLocalBounds();
        group.setBounds (area);
        durations.setBounds (area.reduced (10).withTrimmedTop (10).withWidth (150));
    }
}
