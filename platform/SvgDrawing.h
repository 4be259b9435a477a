// SVG drawings as pictures, drawn by librsvg.
//
// librsvg and the libraries it brings (cairo, glib, pango, ...) are a large
// part of what a process would load, and only making an icon from an SVG file
// needs them. So they are linked into a program only where it asks for them:
// a program that links the svg_drawing library draws directly; any other (the
// shell) loads the module tarvo-svg.so, found as the window module is (see
// Modules.h), on its first drawing.
//
// An SVG from the host is untrusted. Its file is read through HostFile.h (at
// most ReadCap::Picture bytes, and an SVGZ unpacked to at most MaxSvgText
// bytes), and the files it refers to (href attributes, url(...), @import)
// must be regular files beside it, named by their bare names; a drawing that
// refers to anything else (another folder, a link, a FIFO, a device) is not
// drawn. librsvg is given the file's folder only when the drawing refers to
// such files and declares no entities (which could hide a reference); without
// it librsvg resolves no reference at all.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "IconPicture.h"

// The most bytes of SVG text an SVGZ file is unpacked to.
inline constexpr size_t MaxSvgText = 16 << 20;

// Draws the SVG (or compressed SVGZ) file at path into a size x size picture,
// the document fitted into the square with its proportions kept; on failure
// returns nothing and describes why.
std::optional<RgbaPicture> DrawSvg(const std::string& path, int size, std::string& error);
// Makes the drawing ready in this process (loads the module where one is
// used), so that child processes find it loaded; false, with the reason, when
// it cannot be.
bool PrepareSvgDrawing(std::string& error);

// The references of an SVG's text: the values of href attributes (with any
// namespace prefix), of url(...) and of @import, in order; each without a
// "#..." fragment, and none that is only a fragment or a data: URL.
std::vector<std::string> SvgReferences(const std::string& text);

// The drawing itself of an SVG's text, its references resolved from the file
// baseFile ("" for none), in the programs that link svg_drawing and in the
// module; a null address elsewhere.
std::optional<RgbaPicture> DrawSvgDirectly(const std::string& text, const std::string& baseFile,
                                           int size, std::string& error) __attribute__((weak));

// The entry the module exports, in C linkage: DrawSvgDirectly's result in
// *picture (true) or the reason in *error (false).
using DrawSvgEntry = bool (*)(const std::string* text, const std::string* baseFile, int size,
                              RgbaPicture* picture, std::string* error);
#define TARVO_SVG_ENTRY "TarvoDrawSvg"
