#include "commands/dialogs/TrillEditor.h"

#include "score/model/EffectTrill.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"

namespace pvl
{
    TrillEditor::TrillEditor (SongDoc*, const std::shared_ptr<Note>& note)
        : fretLabel ("fret", "Auxiliary fret: "),
          speedGroup ("Trill speed", "speed"),
          speeds (Duration::sixteenth, Duration::sixtyFourth)
    {
        addAndMakeVisible (fretLabel);
        addAndMakeVisible (fretList);
        addAndMakeVisible (speedGroup);
        addAndMakeVisible (speeds);

        fretList.setFret (note != nullptr ? note->getFret() : 0);

        const EffectTrill* trill = note != nullptr ? note->getEffect().getTrill().get() : nullptr;
        speeds.setSelectedDuration (trill != nullptr ? trill->getDuration() : Duration (Duration::sixtyFourth));

        setSize (editorWidth, editorHeight);
    }

    TrillEditor::~TrillEditor() = default;

    void TrillEditor::resized()
    {
        auto area = getLocalBounds();
        auto row = area.removeFromTop (26);
        fretLabel.setBounds (row.removeFromLeft (100));
        fretList.setBounds (row.removeFromLeft (70));
        area.removeFromTop (6);
        speedGroup.setBounds (area);
        speeds.setBounds (area.reduced (10).withTrimmedTop (10).withWidth (150));
    }
}
