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
        mode.loop = settings->getBoolValue ("transport.loop", mode.loop);
        mode.tempoMode = settings->getIntValue ("transport.loop.type", mode.tempoMode);
        mode.loopStart = settings->getIntValue ("transport.loop.from", mode.loopStart);
        mode.loopEnd = settings->getIntValue ("transport.loop.to", mode.loopEnd);
        mode.rate = settings->getIntValue ("transport.tempo.percent", mode.rate);
        mode.trainerStart = settings->getIntValue ("transport.tempo.percent.from", mode.trainerStart);
        mode.trainerEnd = settings->getIntValue ("transport.tempo.percent.to", mode.trainerEnd);
        mode.trainerStep = settings->getIntValue ("transport.tempo.percent.inc", mode.trainerStep);
        setPlayerMode (mode, false);
    }

    void Transport::setPlayerMode (const MidiPlayerMode& mode, bool)
    {
        auto& player = document.getMidiPlayer();

        if (player.getMode() == mode)
            return;

        auto applied = mode;

        if (applied.loop && applied.tempoMode == 2)
            applied.trainerRate = applied.trainerStart;

        player.setMode (applied);
    }

    void Transport::stop()
    {
        auto& player = document.getMidiPlayer();
        player.resetPosition (player.getCurrentTick());
    }
}
