#include "score/doc/Transport.h"

#include "score/doc/MidiPlayer.h"
#include "score/doc/SongDoc.h"

namespace pvl
{
    Transport::Transport (SongDoc& doc) : document (doc)
    {
    }

    Transport::~Transport() = default;

    void Transport::restoreSettings()
    {
        auto* settings = document.getSettings();

        if (settings == nullptr)
            return;

        auto mode = document.getMidiPlayer().getMode();
        countDown = settings->getBoolValue ("transport.countdown", countDown);
        mode.loopOn = settings->getBoolValue ("transport.loop", mode.loopOn);
        mode.loopType = settings->getIntValue ("transport.loop.type", mode.loopType);
        mode.loopFrom = settings->getIntValue ("transport.loop.from", mode.loopFrom);
        mode.loopTo = settings->getIntValue ("transport.loop.to", mode.loopTo);
        mode.tempoPercent = settings->getIntValue ("transport.tempo.percent", mode.tempoPercent);
        mode.tempoPercentFrom = settings->getIntValue ("transport.tempo.percent.from", mode.tempoPercentFrom);
        mode.tempoPercentTo = settings->getIntValue ("transport.tempo.percent.to", mode.tempoPercentTo);
        mode.tempoPercentInc = settings->getIntValue ("transport.tempo.percent.inc", mode.tempoPercentInc);
        mode.loopCountDown = settings->getBoolValue ("transport.loop.cd", mode.loopCountDown);
        mode.sanitisePercents();
        document.getMidiPlayer().getCountDown().setEnabled (countDown);
        setPlayerMode (mode, false);
    }

    void Transport::setPlayerMode (const MidiPlayerMode& mode, bool)
    {
        auto& player = document.getMidiPlayer();

        if (player.getMode() == mode)
            return;

        auto applied = mode;

        if (applied.loopOn && applied.loopType == 2)
            applied.currentPercent = applied.tempoPercentFrom;

        player.setPlayerMode (applied);
    }

    void Transport::stop()
    {
        auto& player = document.getMidiPlayer();
        player.resetPosition (player.getPosition());
    }
}
