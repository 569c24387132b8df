#include "commands/dialogs/SarnQuickStartEditorPage1.h"

#include "app/BinResManager.h"

namespace pvl
{
    SarnQuickStartEditorPage1::SarnQuickStartEditorPage1()
        : SarnQuickStartPage (cmn::BinResManager::loadImage (pictureId))
    {
        pageText = withProductName ("Open a tabs by clicking the \"File->Open\" button. The _APP_ can read and play back the most popular guitar tab file formats available on the internet.");
    }
}
