#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** "Duration...": "Duration". */
    class ChangeDurationAction : public ActionBase
    {
    public:
        static constexpr int actionId = 0x38005;
        static constexpr juce::uint32 actionFlags = 0x1f1df;

        /** The command of the document's manager (null in the application's own). */
        explicit ChangeDurationAction (SongDoc* document);

        /** Only while the caret stands on a beat. */
        bool isEnabled() const override;

        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

    protected:
        ChangeDurationAction (SongDoc* document, const juce::String& name, const juce::String& description,
                              int id, juce::uint32 flags, const juce::KeyPress& defaultKey);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChangeDurationAction)
    };
}
