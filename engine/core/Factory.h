#pragma once

#include <cstdint>

namespace kvn
{
    template <typename Root> class FactoryCreatorBase;

    /** Base of a family root (Node, Body, Joint, Shape, Controls): the family's table of
        creators, one slot per type id, filled by the global creator objects while the program
        is initialised and emptied again when they are destroyed at exit. Nothing locks it:
        it is written only at start-up and exit.
    */
    template <typename Root>
    class Factory
    {
    public:
        /** Slots per family; every family's type ids lie below this. */
        static constexpr int maxTypes = 64;

        /** The creator registered for a type id, or null. */
        static FactoryCreatorBase<Root>* getCreator (int type) noexcept
        {
            return (unsigned) type < (unsigned) maxTypes ? creators[type] : nullptr;
        }

    private:
        friend class FactoryCreatorBase<Root>;

        // Zero-initialised before any creator's constructor runs.
        static inline FactoryCreatorBase<Root>* creators[maxTypes] = {};
    };

    //==============================================================================
    /** Creates objects of one type of a family; registers itself in the family's table. */
    template <typename Root>
    class FactoryCreatorBase
    {
    public:
        explicit FactoryCreatorBase (int typeId) noexcept : id (typeId)
        {
            if ((unsigned) id < (unsigned) Factory<Root>::maxTypes)
                Factory<Root>::creators[id] = this;
        }

        /** Empties the slot again. */
        virtual ~FactoryCreatorBase()
        {
            if ((unsigned) id < (unsigned) Factory<Root>::maxTypes && Factory<Root>::creators[id] == this)
                Factory<Root>::creators[id] = nullptr;
        }

        FactoryCreatorBase (const FactoryCreatorBase&) = delete;
        FactoryCreatorBase& operator= (const FactoryCreatorBase&) = delete;

        /** A new object, owned by the caller. */
        virtual Root* create() const = 0;

        /** The type id of the objects this creator makes. */
        int getId() const noexcept      { return id; }

    private:
        std::int32_t id;
    };

    /** The creator of the concrete class Type of a family; one global object per class. */
    template <typename Root, typename Type>
    class FactoryCreator final : public FactoryCreatorBase<Root>
    {
    public:
        explicit FactoryCreator (int typeId) noexcept : FactoryCreatorBase<Root> (typeId) {}

        Root* create() const override   { return new Type(); }
    };
}
