#include "commands/dialogs/SarnQuickStartEditorPage3.h"

#include "app/BinResManager.h"

namespace pvl
{
    SarnQuickStartEditorPage3::SarnQuickStartEditorPage3()
        : SarnQuickStartPage (cmn::BinResManager::loadImage (pictureId))
    {
        pageText = "Automatic sync will give you a decent result for the audio with a steady rhythm. In some cases, however, you'll need to sync your song manually using the \"Timeline\" panel tools.";
    }
}
