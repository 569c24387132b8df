#include "engine/core/ConsoleVariable.h"
#include "engine/core/Console.h"

#include <type_traits>

namespace kvn
{
    // Constant-initialised, so it is null before any variable's constructor runs.
    ConsoleVariableBase* console_variable_list = nullptr;

    ConsoleVariableBase::ConsoleVariableBase (const char* variableName, const char* helpText, int variableFlags) noexcept
        : next (console_variable_list), name (variableName), help (helpText), flags (variableFlags)
    {
        console_variable_list = this;
    }

    //==============================================================================
    template <typename T>
    void ConsoleVariable<T>::registerVariable()
    {
        Console* console = Console::getCurrent();

        if (console == nullptr)
            return;

        if constexpr (std::is_same_v<T, int>)
            console->add_variable (getName(), getHelp(), getFlags(), this, nullptr, nullptr);
        else
            console->add_variable (getName(), getHelp(), getFlags(), nullptr, this, nullptr);
    }

    template <typename T>
    void ConsoleVariable<T>::unregisterVariable()
    {
        if (Console* console = Console::getCurrent())
            console->remove_variable (getName());
    }

    template class ConsoleVariable<int>;
    template class ConsoleVariable<float>;

    //==============================================================================
    void ConsoleVariableString::registerVariable()
    {
        if (Console* console = Console::getCurrent())
            console->add_variable (getName(), getHelp(), getFlags(), nullptr, nullptr, this);
    }

    void ConsoleVariableString::unregisterVariable()
    {
        if (Console* console = Console::getCurrent())
            console->remove_variable (getName());
    }
}
