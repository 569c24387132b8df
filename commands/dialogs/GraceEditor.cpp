#include "commands/dialogs/GraceEditor.h"

#include "score/model/EffectGrace.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"

namespace pvl
{
    namespace
    {
        int noteValueOfGraceDuration (int code)
        {
            return code == 1 ? Duration::sixtyFourth : code == 2 ? Duration::thirtySecond : Duration::sixteenth;
        }

        /** Lays the group's frame over the area and answers the area inside it. */
        juce::Rectangle<int> placeGroup (juce::GroupComponent& group, juce::Rectangle<int> area)
        {
            group.setBounds (area);
            return area.reduced (10).withTrimmedTop (10);
        }
    }

    GraceEditor::GraceEditor (SongDoc*, const std::shared_ptr<Note>& note)
        : noteGroup ("Note", "note"),
          durationGroup ("Duration", "duration"),
          dynamicGroup ("Dynamic", "dynamic"),
          positionGroup ("Position", "position"),
          transitionGroup ("Transition", "transition"),
          fretLabel ("fret", "Fret:"),
          deadNote ("Dead note"),
          durations (Duration::sixteenth, Duration::sixtyFourth),
          positions ({ { 0, "Before beat", {} }, { 1, "On beat", {} } }),
          transitions ({ { EffectGrace::noTransition, "None", "No transition" },
                         { EffectGrace::bendTransition, "Bend", {} },
                         { EffectGrace::slideTransition, "Slide", {} },
                         { EffectGrace::hammerTransition, "Hammer", {} } })
    {
        for (juce::Component* c : std::initializer_list<juce::Component*> { &noteGroup, &durationGroup, &dynamicGroup,
                                                                           &positionGroup, &transitionGroup, &fretLabel,
                                                                           &fretList, &deadNote, &durations, &dynamics,
                                                                           &positions, &transitions })
            addAndMakeVisible (c);

        const EffectGrace* grace = note != nullptr ? note->getEffect().getGrace().get() : nullptr;

        if (grace != nullptr)
        {
            fretList.setFret (grace->getFret());
            deadNote.setToggleState (grace->isDead(), juce::dontSendNotification);
            durations.setSelectedDuration (Duration (noteValueOfGraceDuration (grace->getDuration())));
            dynamics.setSelectedId (grace->getDynamic());
            positions.setSelectedId (grace->isOnBeat() ? 1 : 0);
            transitions.setSelectedId (grace->getTransition());
        }
        else
        {
            fretList.setFret (note != nullptr ? note->getFret() : 0);
            durations.setSelectedDuration (Duration (Duration::sixteenth));
            dynamics.setSelectedId (79);
            positions.setSelectedId (0);
            transitions.setSelectedId (EffectGrace::noTransition);
        }

        setSize (editorWidth, editorHeight);
    }

    GraceEditor::~GraceEditor() = default;

    void GraceEditor::resized()
    {
        auto area = getLocalBounds();
        constexpr int rowHeight = 26, gap = 6;

        auto inside = placeGroup (noteGroup, area.removeFromTop (2 * rowHeight + 34));
        auto row = inside.removeFromTop (rowHeight);
        fretLabel.setBounds (row.removeFromLeft (50));
        fretList.setBounds (row.removeFromLeft (80));
        inside.removeFromTop (4);
        deadNote.setBounds (inside.removeFromTop (rowHeight).withWidth (140));
        area.removeFromTop (gap);

        durations.setBounds (placeGroup (durationGroup, area.removeFromTop (rowHeight + 40)).withHeight (rowHeight + 6).withWidth (150));
        area.removeFromTop (gap);
        dynamics.setBounds (placeGroup (dynamicGroup, area.removeFromTop (rowHeight + 30)).withHeight (rowHeight));
        area.removeFromTop (gap);
        positions.setBounds (placeGroup (positionGroup, area.removeFromTop (rowHeight + 30)).withHeight (rowHeight));
        area.removeFromTop (gap);
        transitions.setBounds (placeGroup (transitionGroup, area.removeFromTop (rowHeight + 30)).withHeight (rowHeight));
    }
}
