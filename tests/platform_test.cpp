#include <gtest/gtest.h>

#include "Canvas.h"
#include "Strokes.h"

TEST(Smoke, Builds) { ResetCanvas(); FillBox(10, 10, 12, 11, 5); EXPECT_EQ(GetPixel(12, 11), 5); }
