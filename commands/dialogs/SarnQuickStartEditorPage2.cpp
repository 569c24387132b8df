#include "commands/dialogs/SarnQuickStartEditorPage2.h"

#include "app/BinResManager.h"

namespace pvl
{
    SarnQuickStartEditorPage2::SarnQuickStartEditorPage2()
        : SarnQuickStartPage (cmn::BinResManager::loadImage (pictureId))
    {
        pageText = "Add a backing track by clicking the \"Add an audio\" button. You will be prompted to browse for an audio file to be used as backing track.";
    }
}
