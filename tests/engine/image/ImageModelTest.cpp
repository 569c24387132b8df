#include "engine/image/Image.h"

#include <gtest/gtest.h>

namespace kvn
{
    TEST (ImageModel, EmptyImage)
    {
        Image image;
        EXPECT_EQ (image.isLoaded(), 0);
        EXPECT_EQ (image.getSize(), 4u);
    }
}
