#include "commands/app/ScoreSwitchActionBase.h"

#include "score/doc/SongDoc.h"

namespace pvl
{
    ScoreSwitchActionBase::ScoreSwitchActionBase (SongDoc* doc, const juce::String& name, const juce::String& description,
                                                  int id, juce::uint32 flags, DocEditorsHost::ScoreSwitch switchToFlip)
        : ActionBase (doc, name, description, id, flags, juce::KeyPress()),
          which (switchToFlip)
    {
    }

    bool ScoreSwitchActionBase::isChecked() const
    {
        auto* doc = getDocument();
        const auto host = DocEditorsHost::getInstance();

        if (doc == nullptr || host == nullptr)
            return false;

        doc->createEditorsIfMissing();
        return host->isScoreSwitchOn (*doc, which);
    }

    bool ScoreSwitchActionBase::execute (const std::shared_ptr<ActionContextBase>&)
    {
        flip();
        return true;
    }

    void ScoreSwitchActionBase::undo (const std::shared_ptr<ActionContextBase>&)
    {
        flip();
    }

    void ScoreSwitchActionBase::flip()
    {
        auto* doc = getDocument();

        if (doc == nullptr)
            return;

        doc->markChanged();
        doc->createEditorsIfMissing();

        if (const auto host = DocEditorsHost::getInstance())
            host->toggleScoreSwitch (*doc, which);
    }
}
