// SVG drawings as pictures, drawn by librsvg.
//
// librsvg and the libraries it brings (cairo, glib, pango, ...) are a large
// part of what a process would load, and only making an icon from an SVG file
// needs them. So they are linked into a program only where it asks for them:
// a program that links the svg_drawing library draws directly; any other (the
// shell) loads the module tarvo-svg.so, found as the window module is (see
// Modules.h), on its first drawing.
#pragma once

#include <optional>
#include <string>

#include "IconPicture.h"

// Draws the SVG (or compressed SVGZ) file at path into a size x size picture,
// the document fitted into the square with its proportions kept; on failure
// returns nothing and describes why.
std::optional<RgbaPicture> DrawSvg(const std::string& path, int size, std::string& error);

// The drawing itself, in the programs that link svg_drawing and in the module;
// a null address elsewhere.
std::optional<RgbaPicture> DrawSvgDirectly(const std::string& path, int size, std::string& error)
    __attribute__((weak));

// The entry the module exports, in C linkage: DrawSvgDirectly's result in
// *picture (true) or the reason in *error (false).
using DrawSvgEntry = bool (*)(const std::string* path, int size, RgbaPicture* picture,
                              std::string* error);
#define TARVO_SVG_ENTRY "TarvoDrawSvg"
