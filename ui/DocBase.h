#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace cmn
{
    /** The base of documents: a change broadcaster with a modified flag. Documents are made with
        std::make_shared and handed out as shared pointers. Message thread only. */
    class DocBase : public juce::ChangeBroadcaster,
                    public std::enable_shared_from_this<DocBase>
    {
    public:
        DocBase() = default;
        virtual ~DocBase() override = default;

        virtual bool isModified() const                     { return modified; }

        /** Sets the flag and sends a change message, also when it was already set. */
        virtual void setModified();

        /** Stores the flag and sends a change message when it changed. */
        virtual void setChanged (bool shouldBeModified);

    private:
        bool modified = false;

        JUCE_DECLARE_NON_COPYABLE (DocBase)
    };
}
