#include "commands/dialogs/SarnQuickStartEditorPage4.h"

#include "app/BinResManager.h"

namespace pvl
{
    SarnQuickStartEditorPage4::SarnQuickStartEditorPage4()
        : SarnQuickStartPage (cmn::BinResManager::loadImage (pictureId))
    {
        pageText = "At the desired locations in a song, you can assign your favorite Ridu Zuder effect sets so that sets will automatically be selected when the song playback reaches those points.";
    }
}
