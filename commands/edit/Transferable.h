#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace pvl
{
    class UndoableEdit;

    /** What a document's clipboard slot holds: content that knows how to paste itself. */
    class Transferable
    {
    public:
        Transferable() = default;
        virtual ~Transferable();

        /** Applies the content to the song; the undo record of the change, or empty when
            nothing was pasted. */
        virtual std::shared_ptr<UndoableEdit> paste() = 0;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Transferable)
    };
}
