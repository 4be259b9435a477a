// Screenshots of the canvas.
#pragma once

#include <string>

// Writes the canvas as an 8-bit palette PNG whose pixel values are the colour
// numbers and whose palette is the canvas palette. hostPath is a host path.
// Returns false when the file cannot be written.
bool WriteCanvasPng(const std::string& hostPath);
