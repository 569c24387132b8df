#include "commands/dialogs/SarnQuickStartEditorPage5.h"

#include "app/BinResManager.h"

namespace pvl
{
    SarnQuickStartEditorPage5::SarnQuickStartEditorPage5()
        : SarnQuickStartPage (cmn::BinResManager::loadImage (pictureId))
    {
        pageText = withProductName ("Play the song by pressing SPACE on your keyboard or by clicking the \"Play\" button. The _APP_ lets you adjust the tempo of the currently-playing song without affecting its pitch.");
    }
}
