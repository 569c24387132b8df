#include "commands/dialogs/DynamicButtonGroup.h"

#include "commands/dialogs/GlyphButton.h"
#include "score/views/painter/GraphicsPainter.h"

namespace pvl
{
    DynamicButtonGroup::DynamicButtonGroup()
    {
        static const char* const names[] = { "ppp", "pp", "p", "mp", "mf", "f", "ff", "fff" };
        // The symbols' widths at scale 1, and the height of the tallest; they stand on their baseline.
        static constexpr float widths[] = { 22.85f, 15.9f, 8.95f, 17.415f, 19.085f, 11.62f, 18.24f, 24.86f };
        constexpr float scale = 0.7f, height = 13.496f;

        for (size_t i = 0; i < std::size (velocities); ++i)
        {
            const int velocity = velocities[i];
            addButton (std::make_unique<GlyphButton> (names[i], names[i], widths[i] * scale, height * scale,
                                                      [velocity] (GraphicsPainter& p)
                                                      { p.drawDynamicForVelocity (velocity, 0.0f, height * scale, scale); }),
                       velocity);
        }
    }
}
