#include "commands/framework/ActionCategoty.h"

#include "commands/framework/ActionBase.h"

namespace pvl
{
    ActionCategoty::ActionCategoty (int categoryId, const juce::String& categoryName)
        : id (categoryId), name (categoryName)
    {
    }

    ActionCategoty::~ActionCategoty() = default;

    void ActionCategoty::addAction (const std::shared_ptr<ActionBase>& action)
    {
        if (action == nullptr)
            return;

        action->setCategory (name);
        actions.push_back (action);
    }

    bool ActionCategoty::hasKeyMappableAction (int mask) const
    {
        for (auto& action : actions)
            if ((action->getFlags() & ActionBase::keyMappable) != 0
                 && (action->getFlags() & (juce::uint32) mask) != 0)
                return true;

        return false;
    }
}
