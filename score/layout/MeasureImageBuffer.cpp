#include "score/layout/MeasureImageBuffer.h"
#include "score/views/painter/GraphicImage.h"
#include "score/views/painter/Painter.h"

namespace pvl
{
    void MeasureImageBuffer::release()
    {
        if (painter != nullptr && ! painter->isReleased())
            painter->release();

        painter.reset();
        image.reset();
        width = height = 0;
    }
}
