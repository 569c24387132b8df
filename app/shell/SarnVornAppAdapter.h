#pragma once

#include "app/shell/services/VornAppAdapter.h"

namespace pvl
{
    /** The score side's adapter for the Vorn modelling side: it lets the modelling side run inside
        this application with a command manager of its own, and registers the modelling side's
        recent lists (backups, presets and impulse files) with the app-global object.

        Made during start-up and kept for the life of the process. Message thread only.
    */
    class SarnVornAppAdapter final : public vorn::VornAppAdapter
    {
    public:
        /** The recent lists of the modelling side, registered in this order. */
        static constexpr const char* backupListName = "vorn.backup";
        static constexpr const char* presetListName = "vorn.preset";
        static constexpr const char* impulseListName = "vorn.impulse";

        /** Registers the recent lists with the application and makes the own command manager. */
        explicit SarnVornAppAdapter (cmn::AppBase& application);

        /** Destroys the own command manager. */
        ~SarnVornAppAdapter() override;

        /** The adapter's own command manager, not the application's. */
        juce::ApplicationCommandManager& getCommandManager() override;

        /** From the own command manager once it has a command; until then from the application's. */
        juce::String getCommandName (int commandId) override;
        juce::String getCommandDescription (int commandId) override;

    private:
        bool hasOwnCommands() const;

        std::unique_ptr<juce::ApplicationCommandManager> commandManager;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SarnVornAppAdapter)
    };
}
