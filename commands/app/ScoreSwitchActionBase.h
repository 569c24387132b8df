#pragma once

#include "commands/framework/ActionBase.h"
#include "score/doc/DocEditorsHost.h"

namespace pvl
{
    /** The view commands that flip one display switch of the document's score pane (notation,
        tablature, compact layout, chord names, chord diagrams, following the playhead).

        Execute and undo do the same: mark the document modified, build its editors when
        missing and flip the switch, which the pane stores under its current view's settings
        prefix. The tick shows the switch. */
    class ScoreSwitchActionBase : public ActionBase
    {
    public:
        bool isChecked() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;
        void undo (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        ScoreSwitchActionBase (SongDoc* document, const juce::String& name, const juce::String& description,
                               int id, juce::uint32 flags, DocEditorsHost::ScoreSwitch which);

    private:
        DocEditorsHost::ScoreSwitch which;

        void flip();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScoreSwitchActionBase)
    };
}
