#pragma once

#include "commands/framework/ActionBase.h"

namespace pvl
{
    /** The shared base of a family of commands that differ only in the values of their rows. */
    class ViewSetViewType : public ActionBase
    {
    public:
        /** Switches the shown song editor to this command's view type, named by the command's
            label; false when that type is on show already. */
        bool execute (const std::shared_ptr<ActionContextBase>& context) override;

        /** 2 for the editor view, 4 for the 3D view, 5 for the viewer. */
        virtual int getViewType() const = 0;

    protected:
        ViewSetViewType (SongDoc* document, const juce::String& name, const juce::String& description,
                         int id, juce::uint32 flags, const juce::KeyPress& defaultKey);

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ViewSetViewType)
    };
}
