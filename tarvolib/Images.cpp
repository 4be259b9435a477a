#include "Images.h"

// Placeholder until icons land.
void DrawImage(ImageRecord& image) { image.width = image.height = 31; }
