/*
 * Renders SVG text with librsvg onto a square cairo surface and copies the result into a picture
 * of plain RGBA bytes. The text passes through a memory stream into a handle, which draws on the
 * surface. Loading and drawing share one GError, whose message becomes the caller's error.
 */
#include "SvgDrawing.h"

#include <librsvg/rsvg.h>

#include <algorithm>

std::optional<RgbaPicture> DrawSvgDirectly(const std::string& text, const std::string& baseFile,
                                           int size, std::string& error) {
  GError* failure = nullptr;
  // The stream reads the text's own bytes without copying them; that holds because the handle is
  // loaded completely before the call below returns.
  GInputStream* stream =
      g_memory_input_stream_new_from_data(text.data(), static_cast<gssize>(text.size()), nullptr);
  GFile* base = baseFile.empty() ? nullptr : g_file_new_for_path(baseFile.c_str());
  RsvgHandle* handle =
      rsvg_handle_new_from_stream_sync(stream, base, RSVG_HANDLE_FLAGS_NONE, nullptr, &failure);
  if (base) g_object_unref(base);
  g_object_unref(stream);
  if (!handle) {
    error = failure ? failure->message : "cannot read the drawing";
    if (failure) g_error_free(failure);
    return std::nullopt;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  // The document is fitted into the square, its proportions kept.
  const RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure);
  cairo_destroy(cr);
  // Pending drawing must reach the memory before the pixels are read directly.
  cairo_surface_flush(surface);
  std::optional<RgbaPicture> picture;
  if (drawn) {
    picture.emplace();
    picture->width = picture->height = size;
    picture->rgba.resize(static_cast<size_t>(size) * size * 4);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
      for (int x = 0; x < size; ++x) {
        // Cairo's pixels are premultiplied, alpha in the top byte.
        const uint32_t p = row[x];
        const int a = static_cast<int>(p >> 24);
        uint8_t* out = &picture->rgba[(static_cast<size_t>(y) * size + x) * 4];
        for (int c = 0; c < 3; ++c) {
          const int v = static_cast<int>((p >> (16 - 8 * c)) & 0xFF);
          // Divides the alpha out again, rounding to nearest: v 64 at alpha 128 gives (16320 + 64)
          // / 128 = 128. Alpha 0 would divide by zero, so it gives black.
          out[c] = static_cast<uint8_t>(a == 0 ? 0 : std::min(255, (v * 255 + a / 2) / a));
        }
        out[3] = static_cast<uint8_t>(a);
      }
    }
  } else {
    error = failure ? failure->message : "cannot draw the drawing";
  }
  if (failure) g_error_free(failure);
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return picture;
}
