#include "commands/dialogs/HarmonicEditor.h"

#include "score/model/EffectHarmonic.h"
#include "score/model/Note.h"
#include "score/model/NoteEffect.h"

namespace pvl
{
    int HarmonicEditor::getNodeFretDistance (int index) noexcept
    {
        static constexpr int distances[numNodes] = { 12, 9, 5, 7, 4, 3 };
        return juce::isPositiveAndBelow (index, numNodes) ? distances[index] : 0;
    }

    HarmonicEditor::HarmonicEditor (SongDoc*, const std::shared_ptr<Note>& n)
        : note (n), group ("Harmonic type", "harmonic")
    {
        addAndMakeVisible (group);
        addAndMakeVisible (kinds);
        addAndMakeVisible (nodes);

        kinds.onChange = [this] { showKind (kinds.getSelectedId()); };

        const EffectHarmonic* harmonic = note != nullptr ? note->getEffect().getHarmonic().get() : nullptr;
        const int kind = harmonic != nullptr && juce::isPositiveAndNotGreaterThan (harmonic->getType(), (int) EffectHarmonic::semi)
                             && harmonic->getType() != EffectHarmonic::none
                             ? harmonic->getType() : (int) EffectHarmonic::natural;
        kinds.setSelectedId (kind);
        showKind (kind);
        setSize (editorWidth, editorHeight);
    }

    HarmonicEditor::~HarmonicEditor() = default;

    void HarmonicEditor::showKind (int kind)
    {
        nodes.clear (juce::dontSendNotification);
        nodes.setEnabled (kind != EffectHarmonic::natural);

        if (kind == EffectHarmonic::natural)
            return;

        const auto name = EffectHarmonic::getShortLabel (kind);

        for (int i = 0; i < numNodes; ++i)
            nodes.addItem (name + " (" + juce::String (getNodeFretDistance (i)) + ")", i + 1);

        const EffectHarmonic* harmonic = note != nullptr ? note->getEffect().getHarmonic().get() : nullptr;
        const bool sameKind = harmonic != nullptr && harmonic->getType() == kind
                              && juce::isPositiveAndBelow (harmonic->getData(), numNodes);
        nodes.setSelectedId (sameKind ? harmonic->getData() + 1 : 1, juce::dontSendNotification);
    }

    void HarmonicEditor::resized()
    {
        auto area = getLocalBounds();
        group.setBounds (area);
        auto inside = area.reduced (8).withTrimmedTop (12);

        // The five kinds need the whole width; the node list sits under them.
        kinds.setBounds (inside.removeFromTop (26));
        inside.removeFromTop (6);
        nodes.setBounds (inside.removeFromTop (26).withWidth (110));
    }
}
