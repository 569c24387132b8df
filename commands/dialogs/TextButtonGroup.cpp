#include "commands/dialogs/TextButtonGroup.h"

#include "ui/AppTextButton.h"

namespace pvl
{
    TextButtonGroup::TextButtonGroup (std::initializer_list<Item> items)
    {
        for (const Item& item : items)
            addButton (std::make_unique<cmn::AppTextButton> (item.text, item.tooltip), item.id);
    }
}
