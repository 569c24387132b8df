#pragma once

#include "engine/core/ConsoleVariable.h"
#include "engine/core/Map.h"
#include "engine/core/Vector.h"
#include "engine/core/Str.h"

namespace kvn
{
    class Config;

    /** The engine console as far as the console variables need it: the registry of variables
        by name, typed access, the built-in variable commands, and archiving of the variables
        in the engine configuration.

        Creating a console makes it the current one, registers every variable of the global
        list and restores the values archived in the configuration; destroying it writes the
        archived variables back. The console's own commands, history, key bindings and drawing
        belong to the engine object and are not here.
    */
    class Console
    {
    public:
        /** What the console knows of one variable: exactly one of the pointers is set. */
        struct Variable
        {
            const char* help = nullptr;
            int flags = 0;
            ConsoleVariableInt* intVariable = nullptr;
            ConsoleVariableFloat* floatVariable = nullptr;
            ConsoleVariableString* stringVariable = nullptr;
        };

        /** Becomes the current console, registers every variable and restores the archived
            values from config (which may be null and must outlive the console). */
        explicit Console (Config* config);

        /** Writes the archived variables into the configuration and stops being current. */
        ~Console();

        Console (const Console&) = delete;
        Console& operator= (const Console&) = delete;

        /** The current console, or null. */
        static Console* getCurrent() noexcept;

        //==============================================================================
        /** Registers a variable; a name already held is refused with a log line. */
        void add_variable (const char* name, const char* help, int flags,
                           ConsoleVariableInt* intVariable, ConsoleVariableFloat* floatVariable,
                           ConsoleVariableString* stringVariable);

        /** Forgets a variable; logs when there is none of that name. */
        void remove_variable (const char* name);

        /** True when a variable of that name is registered. */
        int isVariable (const char* name) const;

        // Typed access by name: a missing name or another kind logs and gives 0, 0.0 or an
        // empty text; setters then change nothing.
        int getInt (const char* name) const;
        void setInt (const char* name, int value);
        float getFloat (const char* name) const;
        void setFloat (const char* name, float value);
        const char* getString (const char* name) const;
        void setString (const char* name, const char* value);

        /** Runs one built-in variable command line: a name alone shows the help and value, a
            name and a value sets it, "toggle name", "switch name" and "ls". Returns 0 when the
            line is none of these. */
        int run (const char* line);

        //==============================================================================
        /** Sets every registered variable that is an item of the configuration, in name order. */
        void loadConfig();

        /** Writes every variable with non-zero flags into the configuration, in name order. */
        void saveConfig();

        /** The registered variables by name. */
        const Map<Str, Variable>& getVariables() const noexcept     { return variables; }

    private:
        const Variable* findVariable (const char* name) const;
        void showValue (const char* format, const char* name, const Variable& variable) const;
        int runIntegerCommand (const char* command, const Vector<Str>& words);

        Config* config;
        Map<Str, Variable> variables;
    };
}
