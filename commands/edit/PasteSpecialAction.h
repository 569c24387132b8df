#pragma once

#include "commands/edit/EditActionBase.h"
#include "commands/framework/ActionDialog.h"

namespace pvl
{
    class UndoableEdit;
    /** "Special paste...": pastes the clipboard's measures several times, inserted or replacing. */
    class PasteSpecialAction : public EditActionBase
    {
    public:
        static constexpr int actionId = 0x31005;
        static constexpr juce::uint32 actionFlags = 0x215f;

        /** The arguments of one run and, once it ran, its undo record. */
        class ActionContext : public EditActionContext
        {
        public:
            explicit ActionContext (int copiesArg, bool replaceArg, int id = PasteSpecialAction::actionId) : EditActionContext (id), copies (copiesArg), replace (replaceArg) {}
            int copies;
            bool replace;
        };

        /** A context of this command with the arguments. */
        static std::shared_ptr<ActionContext> makeContext (int copiesArg, bool replaceArg) { return std::make_shared<ActionContext> (copiesArg, replaceArg); }

        /** The command's input dialog: the number of copies and whether they replace what is
            there. OK keeps both in the application's settings and runs the command. */
        class Dialog : public ActionDialog
        {
        public:
            explicit Dialog (SongDoc* document);
            ~Dialog() override;

            static constexpr const char* copiesKey = "app.paste.num.copies";
            static constexpr const char* replaceKey = "app.paste.replace";

            juce::Slider& getCopiesSlider() noexcept            { return copiesSlider; }
            juce::ToggleButton& getReplaceToggle() noexcept     { return replaceToggle; }

            std::pair<int, int> layoutContent (int width) override;
            void onOk() override;

        private:
            juce::Label copiesLabel { {}, "Copies:" };
            juce::Slider copiesSlider;
            juce::ToggleButton replaceToggle { "Replace existing content" };
        };

        /** The command of the document's manager (null in the application's own). */
        explicit PasteSpecialAction (SongDoc* document);

        bool isEnabled() const override;
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PasteSpecialAction)
    };
}
