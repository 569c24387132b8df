#pragma once

#include "ui/AppDialogPanel.h"

namespace pvl
{
    class SongDoc;

    /** The "Scales" chooser. In its least form until the instrument panels are built: opened
        without an anchor it offers only Close, at an anchor Apply and Close. */
    class ScaleSelector : public cmn::AppDialogPanel
    {
    public:
        ScaleSelector (SongDoc* document, bool openedWithoutAnchor);
        ~ScaleSelector() override;

        SongDoc* getDocument() const noexcept           { return document; }

    private:
        SongDoc* const document;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ScaleSelector)
    };
}
