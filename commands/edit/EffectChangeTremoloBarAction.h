#pragma once

#include "commands/framework/ActionBase.h"
#include "commands/framework/ActionContextBase.h"
#include "commands/dialogs/EffectPointsEditor.h"
#include "commands/edit/EffectDialogBase.h"

namespace pvl
{
    class SongFactory;
    class EffectTremoloBar;
    class UndoableEdit;

    /** "Tremolo Bar...": "Tremolo bar". */
    class EffectChangeTremoloBarAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x3a00e;
        static constexpr juce::uint32 actionFlags = 0x1f0df;

        /** The arguments of one run, with the command's undo data. */
        class ActionContext : public ActionContextBase
        {
        public:
            ActionContext() : ActionContextBase (EffectChangeTremoloBarAction::actionId) {}

            std::shared_ptr<EffectTremoloBar> effect;
            std::shared_ptr<UndoableEdit> undoRecord;
        };

        /** The curve of the caret's note drawn on a point grid, starting from the note's
            tremolo bar or the first preset: Apply posts the drawn curve (none when the grid is empty
            or flat), Clear posts none, Cancel posts nothing. */
        class Dialog : public EffectDialogBase
        {
        public:
            explicit Dialog (SongDoc* document);

            /** The six presets of the tremolo bar, made through the factory. */
            static std::vector<std::shared_ptr<EffectPointsEditor::Preset>> makePresets (SongFactory& factory);

            EffectPointsEditor& getPointsEditor() const;

            void onApply() override;
            void onClear() override;
        };

        /** The command of the document's manager (null in the application's own). */
        explicit EffectChangeTremoloBarAction (SongDoc* document);

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EffectChangeTremoloBarAction)
    };
}
