#pragma once

#include <memory>
#include <vector>

namespace pvl
{
    class ActionBase;
    class ActionCategoty;
    class ActionManager;

    /** Fills a command manager with every command: the same categories, in the same order, and
        the same commands for the application's own manager and for each document's.

        The list is fixed: nothing (edition, settings, platform, the song) adds or removes a
        command. Categories keep their order of creation; the commands of one category keep the
        order of their rows.
    */
    class ActionRegistry
    {
    public:
        /** Creates the categories and commands for the manager's document and adds them. */
        static void registerActions (ActionManager& manager);

        /** How many categories and commands registerActions adds. */
        static int getNumCategories();
        static int getNumActions();

        /** One category of the shortcut-keys page and the commands it lists. */
        struct ShortcutCategory
        {
            std::shared_ptr<ActionCategoty> category;
            std::vector<std::shared_ptr<ActionBase>> actions;
        };

        /** The categories and commands the shortcut-keys page shows for the manager, in the
            manager's order: a category is taken when one of its commands may be given a key and
            shares a bit with the manager's mask; it lists the commands that may be given a key,
            never Undo, Redo or the four caret moves, and is dropped when that leaves none. */
        static std::vector<ShortcutCategory> getShortcutCategories (const ActionManager& manager);
    };
}
